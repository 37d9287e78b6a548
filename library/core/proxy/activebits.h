#pragma once

// Bit positions of a security descriptor's "active" word and of its "audits"
// word, shared by the document and folder key holders.
namespace proxybits {

enum Active : unsigned {
    ActiveStatus = 0,
    ActiveJanuary = 1,
    ActiveFebruary = 2,
    ActiveMarch = 3,
    ActiveApril = 4,
    ActiveMay = 5,
    ActiveJune = 6,
    ActiveJuly = 7,
    ActiveAugust = 8,
    ActiveSeptember = 9,
    ActiveOctober = 10,
    ActiveNovember = 11,
    ActiveDecember = 12,
    ActiveSunday = 13,
    ActiveMonday = 14,
    ActiveTuesday = 15,
    ActiveWednesday = 16,
    ActiveThursday = 17,
    ActiveFriday = 18,
    ActiveSaturday = 19
};

// Bit n (1 to 10) turns on the audit events of severity n; bit n + 10 adds
// their details.
enum Audit : unsigned {
    AuditSeverity1 = 1,
    AuditSeverity2 = 2,
    AuditSeverity3 = 3,
    AuditSeverity4 = 4,
    AuditSeverity5 = 5,
    AuditSeverity6 = 6,
    AuditSeverity7 = 7,
    AuditSeverity8 = 8,
    AuditSeverity9 = 9,
    AuditSeverity10 = 10,
    AuditDetails1 = 11,
    AuditDetails2 = 12,
    AuditDetails3 = 13,
    AuditDetails4 = 14,
    AuditDetails5 = 15,
    AuditDetails6 = 16,
    AuditDetails7 = 17,
    AuditDetails8 = 18,
    AuditDetails9 = 19,
    AuditDetails10 = 20
};

// How a writer fills a new record.
enum Initialization : unsigned {
    NoDefaults = 0,
    OpenDefaults = 1,
    ClosedDefaults = 2
};

} // namespace proxybits
