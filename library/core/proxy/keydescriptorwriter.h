#pragma once

#include <functional>
#include <string>

#include "proxy.h"
#include "securitydescriptor3.pb.h"

// What the writers of keys, documents, folders and messages share when they
// set a security descriptor's words and dates.
namespace keydescriptor {

// One bit of a word that counts as 0 while absent; the word is marked present.
// A position of 32 or more throws std::out_of_range and stores nothing.
void SetActive(Proxy const& proxy, brel::data::SecurityDescriptor& descriptor, unsigned position, bool value);
void SetPermission(Proxy const& proxy, brel::data::SecurityDescriptor& descriptor, unsigned position, bool value);
void SetAudit(Proxy const& proxy, brel::data::SecurityDescriptor& descriptor, unsigned position, bool value);

// Hands the database form of a timestamp text to store. A text that is no
// valid timestamp is reported through the logging facility and not stored.
bool StoreDbTimestamp(std::string const& text, std::function<void(std::string const&)> const& store);

} // namespace keydescriptor
