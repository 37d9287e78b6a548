#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

// The five parts that follow the header on the wire. Each keeps its length
// equal to the size of its bytes, except the IV and the tag, whose 16-byte
// buffers stay 16 bytes whatever a received header announced.

class MessageHmac
{
public:
    virtual ~MessageHmac() = default;
    std::uint32_t getHmacLength() const { return m_hmacLength; }
    std::string getHmac() const { return m_hmac; }
    void setHmac(const std::string& hmac)
    {
        m_hmac = hmac;
        m_hmacLength = static_cast<std::uint32_t>(hmac.size());
    }

protected:
    std::uint32_t m_hmacLength = 0;
    std::string m_hmac;
};

class MessageIvec
{
public:
    static constexpr std::uint32_t m_IvecSize = 16;
    virtual ~MessageIvec() = default;
    std::uint32_t getIvecLength() const { return m_ivecLength; }
    unsigned char* getIvec() { return m_ivec.data(); }
    const unsigned char* getIvec() const { return m_ivec.data(); }

protected:
    std::uint32_t m_ivecLength = m_IvecSize;
    // Zeros until drawn: an empty request sends them as they are.
    std::array<unsigned char, m_IvecSize> m_ivec{};
};

class MessageAtag
{
public:
    static constexpr std::uint32_t m_AtagSize = 16;
    virtual ~MessageAtag() = default;
    std::uint32_t getAtagLength() const { return m_atagLength; }
    unsigned char* getAtag() { return m_atag.data(); }
    const unsigned char* getAtag() const { return m_atag.data(); }

protected:
    std::uint32_t m_atagLength = m_AtagSize;
    std::array<unsigned char, m_AtagSize> m_atag{};
};

class MessageCode
{
public:
    using Bytes = std::basic_string<unsigned char>;
    virtual ~MessageCode() = default;
    std::uint32_t getCodeLength() const { return m_codeLength; }
    const Bytes& getCode() const { return m_code; }
    void setCode(const Bytes& code)
    {
        m_code = code;
        m_codeLength = static_cast<std::uint32_t>(code.size());
    }
    void setCode(Bytes&& code)
    {
        m_code = std::move(code);
        m_codeLength = static_cast<std::uint32_t>(m_code.size());
    }
    // Zero-pads or cuts to n bytes.
    void resizeCode(std::uint32_t n)
    {
        m_code.resize(n, 0);
        m_codeLength = n;
    }

protected:
    std::uint32_t m_codeLength = 0;
    Bytes m_code;
};

class MessageBody
{
public:
    virtual ~MessageBody() = default;
    std::uint32_t getBodyLength() const { return m_bodyLength; }
    const std::string& getBody() const { return m_body; }
    void setBody(const std::string& body)
    {
        m_body = body;
        m_bodyLength = static_cast<std::uint32_t>(body.size());
    }
    void setBody(std::string&& body)
    {
        m_body = std::move(body);
        m_bodyLength = static_cast<std::uint32_t>(m_body.size());
    }
    // Hands the bytes over, leaving the part empty: a reply runs to
    // megabytes and has only one reader.
    std::string takeBody()
    {
        m_bodyLength = 0;
        return std::exchange(m_body, std::string());
    }

protected:
    std::uint32_t m_bodyLength = 0;
    std::string m_body;
};
