/*
 * Holds sixteen header fields as signed 32-bit values with plain getters and setters; the six date
 * and time fields have getters only and take their value in the constructor. getOpcode and
 * getErcode read only the major codes, matching setOpcode and setErcode, which fill a whole pair.
 * The fields are protected, so derived classes read and write them directly.
 */
#pragma once

#include <cstdint>

// The 80-byte frame header: twenty 32-bit fields on the wire, sixteen held
// here (the five part lengths live with their parts).
class MessageHeader
{
public:
    // Counted as 20 fields of 4 bytes each, 20 × 4 = 80; a field added to the wire layout must
    // change it.
    static constexpr std::uint32_t m_HeaderLength = 80;

    MessageHeader();
    virtual ~MessageHeader();

    std::int32_t getByteOrder() const { return m_byteOrder; }
    void setByteOrder(std::int32_t value) { m_byteOrder = value; }
    std::int32_t getMessageId() const { return m_messageId; }
    void setMessageId(std::int32_t value) { m_messageId = value; }
    std::int32_t getMajorProtocol() const { return m_majorProtocol; }
    void setMajorProtocol(std::int32_t value) { m_majorProtocol = value; }
    std::int32_t getMinorProtocol() const { return m_minorProtocol; }
    void setMinorProtocol(std::int32_t value) { m_minorProtocol = value; }
    std::int32_t getMajorOpcode() const { return m_majorOpcode; }
    void setMajorOpcode(std::int32_t value) { m_majorOpcode = value; }
    std::int32_t getMinorOpcode() const { return m_minorOpcode; }
    void setMinorOpcode(std::int32_t value) { m_minorOpcode = value; }
    std::int32_t getMajorErcode() const { return m_majorErcode; }
    void setMajorErcode(std::int32_t value) { m_majorErcode = value; }
    std::int32_t getMinorErcode() const { return m_minorErcode; }
    void setMinorErcode(std::int32_t value) { m_minorErcode = value; }
    std::int32_t getYear() const { return m_year; }
    std::int32_t getMonth() const { return m_month; }
    std::int32_t getDay() const { return m_day; }
    std::int32_t getHour() const { return m_hour; }
    std::int32_t getMinute() const { return m_minute; }
    std::int32_t getSecond() const { return m_second; }
    std::int32_t getSessionId() const { return m_sessionId; }
    void setSessionId(std::int32_t value) { m_sessionId = value; }
    std::int32_t getUserId() const { return m_userId; }
    void setUserId(std::int32_t value) { m_userId = value; }

    // (op, DefaultOpcode) and the major opcode.
    void setOpcode(std::int32_t op);
    std::int32_t getOpcode() const { return m_majorOpcode; }
    // (er, NoEr) and the major ercode.
    void setErcode(std::int32_t er);
    std::int32_t getErcode() const { return m_majorErcode; }

protected:
    std::int32_t m_byteOrder = 1;
    std::int32_t m_messageId = 0;
    std::int32_t m_majorProtocol = 1;
    std::int32_t m_minorProtocol = 0;
    // Given in the constructor's initializer list rather than here: null opcodes, null error codes
    // and null session and user ids.
    std::int32_t m_majorOpcode;
    std::int32_t m_minorOpcode;
    std::int32_t m_majorErcode;
    std::int32_t m_minorErcode;
    // Zero only until the constructor body overwrites them with the current UTC time; with no
    // setters, only the constructor or a derived class can change them.
    std::int32_t m_year = 0;
    std::int32_t m_month = 0;
    std::int32_t m_day = 0;
    std::int32_t m_hour = 0;
    std::int32_t m_minute = 0;
    std::int32_t m_second = 0;
    std::int32_t m_sessionId;
    std::int32_t m_userId;
};
