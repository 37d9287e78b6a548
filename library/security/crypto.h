#pragma once

#include <string>

#include "cryptolengtherror.h"
#include "opensslruntimeerror.h"

// Deployment secrets shared with the server: 32 upper-case hex characters
// each. A client and its server must be built with the same three values.
extern const char PASS_PEPR[33];
extern const char NAME_PEPR[33];
extern const char HMAC_SKEY[33];

// Bytes of the AES-128 session key.
constexpr unsigned long AES_EKEY_BLOCK_SIZE = 16;

// The lengths taken by the char-pointer overloads of HashText, HashPassword
// and HashMessage count a terminating NUL: length - 1 bytes are processed.
// HashUrl and the AES functions take exact lengths.

// AES-128-GCM without additional data; only the first 12 IV bytes are read.
int AesGcmEncrypt(const unsigned char* plaintext, unsigned char* ciphertext, unsigned long length,
                  const unsigned char* key, const unsigned char* iv, unsigned char* tag);
// Returns the plaintext length, or -1 when the tag does not verify.
int AesGcmDecrypt(const unsigned char* ciphertext, unsigned char* plaintext, unsigned long length,
                  const unsigned char* key, const unsigned char* iv, const unsigned char* tag);
int AesGcmDecrypt(const unsigned char* ciphertext, char* plaintext, unsigned long length,
                  const unsigned char* key, const unsigned char* iv, const unsigned char* tag);

// AES-128-CTR; the counter block is the first 8 IV bytes and 8 zero bytes.
void AesCtrEncrypt(const unsigned char* input, unsigned char* output, unsigned long length,
                   const unsigned char* key, const unsigned char* iv);

std::string HashText(const char* text, unsigned long length);
std::string HashText(const std::string& text);

std::string HashPassword(const char* password, unsigned long passwordLength, const unsigned char* salt,
                         unsigned long saltLength, int iterations, int keyLength);
std::string HashPassword(const char* password, unsigned long passwordLength, const unsigned char* salt,
                         unsigned long saltLength);
std::string HashPassword(const std::string& password, const std::string& salt);
std::string HashPassword(const std::string& password);

std::string HashUserName(const std::string& userName);

std::string EncodePassword(const std::string& password);
bool DecodePassword(const std::string& password, const std::string& encodedPassword);

std::string HashMessage(const unsigned char* message, unsigned long length, const char* key, int keyLength);
std::string HashMessage(const unsigned char* message, unsigned long length);
std::string HashMessage(const std::string& message);

std::string HashUrl(const std::string& url);

// Fills length bytes from the cryptographic random generator. A generator
// that fails throws OpenSSLRuntimeError "RAND_bytes": a salt or a GCM nonce
// must never be made of whatever the buffer held before.
void RandomBytes(unsigned char* bytes, unsigned long length);
