#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <ace/Lock.h>
#include <ace/Singleton.h>
#include <ace/Thread_Mutex.h>

#include "secretbytes.h"

// The process-wide, locked holder of the 16-byte session key, and the front
// through which user names and passwords are hashed and passwords encoded
// and checked. The key is all zero until log-on.
class Cryptographer
{
public:
    static Cryptographer* instance();

    virtual ~Cryptographer();
    Cryptographer(const Cryptographer&) = delete;
    Cryptographer& operator=(const Cryptographer&) = delete;

    // The session key buffer, whose address never changes. Null when the
    // lock cannot be taken: the caller must then fail its exchange, never
    // fall back to a key of its own (such as sixteen zero bytes).
    unsigned char* getEkey() const;

    std::string hashUserName(const std::string& userName) const;
    std::string hashPassword(const std::string& password) const;
    std::string hashMessage(const std::string& message) const;
    std::string encodePassword(const std::string& password) const;
    bool decodePassword(const std::string& password, const std::string& encodedPassword) const;

    bool setPasswordResetAuthcode(const std::string& authcodeKey, const std::string& authcode);
    bool setUserNameResetAuthcode(const std::string& authcodeKey, const std::string& authcode);
    bool setUserEmailAddressResetAuthcode(const std::string& authcodeKey, const std::string& authcode);
    std::string getPasswordResetAuthcode(const std::string& authcodeKey) const;
    std::string getUserNameResetAuthcode(const std::string& authcodeKey) const;
    std::string getUserEmailAddressResetAuthcode(const std::string& authcodeKey) const;
    bool delPasswordResetAuthcode(const std::string& authcodeKey);
    bool delUserNameResetAuthcode(const std::string& authcodeKey);
    bool delUserEmailAddressResetAuthcode(const std::string& authcodeKey);

    bool setMultiFactorAuthenticationAuthcode(int userId, const std::string& authcode);
    std::string getMultiFactorAuthenticationAuthcode(int userId) const;
    bool delMultiFactorAuthenticationAuthcode(int userId);

    std::string createAuthcode() const;
    std::string createPassword(unsigned long length) const;

    bool isClear() const;
    void clear();

protected:
    Cryptographer();
    // For a holder whose lock is not the usual thread mutex.
    explicit Cryptographer(std::unique_ptr<ACE_Lock> lock);

private:
    friend class ACE_Singleton<Cryptographer, ACE_Thread_Mutex>;
    using AuthcodeTable = std::unordered_map<std::string, std::string>;

    bool setAuthcode(AuthcodeTable& table, const std::string& authcodeKey, const std::string& authcode);
    std::string getAuthcode(const AuthcodeTable& table, const std::string& authcodeKey) const;
    bool delAuthcode(AuthcodeTable& table, const std::string& authcodeKey);
    std::string randomText(unsigned long length) const;

    mutable std::unique_ptr<ACE_Lock> m_lock;
    utils::SecretBytes m_ekey;
    AuthcodeTable m_passwordResetAuthcodes;
    AuthcodeTable m_userNameResetAuthcodes;
    AuthcodeTable m_userEmailAddressResetAuthcodes;
    std::unordered_map<int, std::string> m_multiFactorAuthenticationAuthcodes;
};
