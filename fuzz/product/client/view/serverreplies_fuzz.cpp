// Replies past the tag: what a server sends after the frame has been read
// and authenticated. A loopback server encrypts the fuzzed plaintexts under
// the key the client spoke with (the all-zero key for log-on, the session
// key after), so every reply passes the tag check and reaches the round
// trip, the session set-up of the server component and the console's reply
// handlers: log-on, the multi-factor prompt and the dictionary words that go
// into the spell checker. Whatever the server says, the client must neither
// crash nor take a refused or broken log-on for a session.
//
// Input: one byte choosing the road, then the replies in the order the
// client asks for them, each as a flags byte (bit 0: a tag that does not
// verify, bit 1: the next byte is the header's session id), the major and
// minor error code (signed bytes), the session id byte, a two-byte
// little-endian length and the plaintext.
//   Road 0, log-on through the console: the first reply is the log-on reply
//   with its encrypted pairs in clear; the harness encrypts each pair whose
//   length field states its clear length under the client's key, and states
//   the ciphertext's length instead. Then the multi-factor and dictionary
//   replies.
//   Road 1, a request of a window under an open session: one more byte picks
//   the operation; the reply goes back to the console.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QObject>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/reflection.h>
#include <google/protobuf/stubs/logging.h>
#include <hunspell/hunspell.hxx>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "consoleview.h"
#include "cryptographer.h"
#include "dbid.h"
#include "encryptedpair.h"
#include "ercode.h"
#include "guiapplication.h"
#include "memoryfile.h"
#include "messagedispatcher.h"
#include "opcode.h"
#include "pkihandler.h"
#include "prompter.h"
#include "registry.h"
#include "replyserver.h"
#include "secretbytes.h"
#include "selectdictionaryreply3.pb.h"
#include "servercomponent.h"
#include "smalldictionary.h"
#include "spellchecker.h"

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

Registry* TheRegistry()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance();
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

std::string PemText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// The client's key pair for the log-on pairs, made for this run and handed
// to the client through its key-file settings (in-memory files). 1024 bits
// instead of the deployment's 2048: the private-key operations of the 26
// pairs would otherwise take most of every run.
class ClientKeys
{
public:
    ClientKeys()
        : m_key(EVP_RSA_gen(1024)), m_privateFile("tessarin-fuzz-client-private"),
          m_publicFile("tessarin-fuzz-server-public")
    {
        const std::unique_ptr<BIO, BioFree> privateText(BIO_new(BIO_s_mem()));
        const std::unique_ptr<BIO, BioFree> publicText(BIO_new(BIO_s_mem()));
        if (!m_key || !privateText || !publicText ||
            PEM_write_bio_PrivateKey(privateText.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
            PEM_write_bio_PUBKEY(publicText.get(), m_key.get()) != 1) {
            std::abort();
        }
        m_privateFile.write(PemText(privateText.get()));
        m_publicFile.write(PemText(publicText.get()));
        ::setenv("TESSARIN_CLIENT_PRIVATE_KEY_FILE", m_privateFile.path().c_str(), 1);
        // The request pairs go out under the same pair; no one reads them.
        ::setenv("TESSARIN_SERVER_PUBLIC_KEY_FILE", m_publicFile.path().c_str(), 1);
        ::unsetenv("TESSARIN_CLIENT_PRIVATE_KEY_PASSPHRASE");
    }

    // Null when the text is too long for one block. The server encrypts
    // texts, as the client does: up to the first NUL.
    std::optional<std::string> encrypt(const std::string& plaintext) const
    {
        utils::SecretBytes cipher;
        std::size_t length = 0;
        if (PkiHandler::encryptDataWithPublicKey(plaintext.c_str(), cipher, length, m_key.get()) != AUTH_CODE_SUCCESS) {
            return std::nullopt;
        }
        return cipher.str(length);
    }

private:
    std::unique_ptr<EVP_PKEY, KeyFree> m_key;
    fuzzsupport::MemoryFile m_privateFile;
    fuzzsupport::MemoryFile m_publicFile;
};

// Reads the replies of the input one after another.
class ReplyReader
{
public:
    ReplyReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::optional<std::uint8_t> byte()
    {
        if (m_at >= m_size) {
            return std::nullopt;
        }
        return m_data[m_at++];
    }

    std::optional<ReplyServer::Reply> reply()
    {
        if (m_size - m_at < 6) {
            return std::nullopt;
        }
        const std::uint8_t* head = m_data + m_at;
        ReplyServer::Reply reply;
        reply.badTag = (head[0] & 1U) != 0;
        reply.majorErcode = static_cast<std::int8_t>(head[1]);
        reply.minorErcode = static_cast<std::int8_t>(head[2]);
        if ((head[0] & 2U) != 0) {
            reply.sessionId = static_cast<std::int8_t>(head[3]);
        }
        const std::size_t length = std::min<std::size_t>(head[4] | head[5] << 8, m_size - m_at - 6);
        reply.plaintext.assign(reinterpret_cast<const char*>(head + 6), length);
        m_at += 6 + length;
        return reply;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

struct Delivered {
    common::Opcode majorOpcode = common::NullOpcode;
    common::Ercode majorErcode = common::NullEr;
    common::Ercode minorErcode = common::NullEr;
    std::string reply;
};

class Harness
{
public:
    Harness()
    {
        MessageDispatcher::setServerName("127.0.0.1");
        MessageDispatcher::setServerPort(m_server.port());
        m_console.setAttribute(Qt::WA_DeleteOnClose, false);
        m_loggedOffMode = m_console.getMode();
        // Recorded before the console hears it: the console's handling may
        // send (and be answered) again before its own delivery returns.
        QObject::connect(&m_component, &ServerComponent::deliverReply,
                         [this](common::Opcode major, common::Opcode, const std::string&, common::Ercode majorErcode,
                                common::Ercode minorErcode, const std::string& reply) {
                             m_delivered.push_back(Delivered{major, majorErcode, minorErcode, reply});
                         });
        QObject::connect(&m_console, &AbstractMainWindow::deliverRequest, &m_component,
                         &ServerComponent::receiveRequest);
        QObject::connect(&m_component, &ServerComponent::deliverReply, &m_console, &ConsoleView::receiveReply);
        brel::data::AuthenticateUserRequest request;
        request.set_encrypted_user_name("name");
        request.set_encrypted_user_name_len(4);
        m_logOnRequest = request.SerializeAsString();
    }

    void reset()
    {
        TheRegistry()->clear();
        Cryptographer::instance()->clear();
        MessageDispatcher::setSessionId(DbId::m_NullId);
        m_console.setMode(m_loggedOffMode);
        fuzzsupport::ResetToSmallDictionary();
        m_delivered.clear();
    }

    void logOn(ReplyReader& input)
    {
        const std::optional<ReplyServer::Reply> first = input.reply();
        if (!first) {
            return;
        }
        ReplyServer::Reply logOnReply = *first;
        std::optional<ReplyServer::Key> sessionKey;
        brel::data::AuthenticateUserReply clear;
        if (clear.ParseFromString(logOnReply.plaintext)) {
            std::array<std::uint8_t, 16> key{};
            if (common::DecodeEncryptionKeyText(clear.encrypted_encryption_key(), key)) {
                sessionKey.emplace();
                std::memcpy(sessionKey->data(), key.data(), key.size());
            }
            encryptPairs(clear);
            logOnReply.plaintext = clear.SerializeAsString();
        }
        std::deque<ReplyServer::Reply> script{logOnReply};
        while (const auto next = input.reply()) {
            script.push_back(*next);
        }
        m_server.play(script, sessionKey);

        utils::ScriptedPrompter prompter;
        for (const char* code : {"K7M2Q9", "000000", " k7m2q9 "}) {
            prompter.texts.emplace_back(QString::fromLatin1(code));
        }
        emit m_console.deliverRequest(common::AuthenticateUser, common::DefaultOpcode, m_logOnRequest);

        // The log-on is answered first, whatever came back; a refused
        // multi-factor code may end the session after it.
        Require(!m_delivered.empty() && m_delivered.front().majorOpcode == common::AuthenticateUser);
        const Delivered& answer = m_delivered.front();
        const bool loggedOn = m_console.findChild<QAction*>(QStringLiteral("LogOff"))->isEnabled();
        const bool sessionInstalled = TheRegistry()->getUser().has_user_id();
        if (loggedOn) {
            // Only a reply that said "no error" and whose session the
            // component installed may log on.
            Require(sessionInstalled && MessageDispatcher::getSessionId() != DbId::m_NullId);
            Require(answer.majorErcode == common::NoEr && answer.minorErcode == common::NoEr);
            Require(logOnReply.majorErcode == common::NoEr || logOnReply.majorErcode == common::NullEr);
            Require(logOnReply.minorErcode == common::NoEr || logOnReply.minorErcode == common::NullEr);
            Require(!logOnReply.badTag);
            checkDictionary();
        }
        if (sessionInstalled && sessionKey && answer.majorErcode == common::NoEr) {
            // The client speaks with the key the server gave, no other.
            Require(std::memcmp(Cryptographer::instance()->getEkey(), sessionKey->data(), sessionKey->size()) == 0);
        }
    }

    void underSession(ReplyReader& input)
    {
        const std::optional<std::uint8_t> operation = input.byte();
        const std::optional<ReplyServer::Reply> reply = input.reply();
        if (!operation || !reply) {
            return;
        }
        constexpr ReplyServer::Key key = {0x5e, 0x55, 0x10, 0x17, 0x4b, 0x65, 0x79, 0x21,
                                          0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78};
        std::memcpy(Cryptographer::instance()->getEkey(), key.data(), key.size());
        constexpr int sessionId = 4242;
        MessageDispatcher::setSessionId(sessionId);
        m_server.play({*reply}, key);

        const common::Opcode major = static_cast<std::int8_t>(*operation);
        if (major == common::AuthenticateUser) {
            return;  // the log-on road's
        }
        const bool goes = ServerComponent::IsForwarded(major) || major == common::UpdateMessage;
        utils::ScriptedPrompter prompter;
        m_component.receiveRequest(major, common::DefaultOpcode, "request");
        const bool vouched = !reply->badTag || reply->plaintext.empty();
        if (vouched && m_delivered.size() == 1 && m_delivered.front().majorErcode == common::ServiceNoReplyEr &&
            reply->majorErcode != common::ServiceNoReplyEr) {
            // libFuzzer's time-out alarm may interrupt the client's wait for
            // the reply, and the client takes an interrupted wait for a lost
            // reply; the same exchange once more tells that from a fault.
            m_delivered.clear();
            MessageDispatcher::setSessionId(sessionId);
            m_server.play({*reply}, key);
            m_component.receiveRequest(major, common::DefaultOpcode, "request");
        }
        if (!goes || major == common::UpdateMessage) {
            // The stamped update must parse; "request" does not, so nothing goes.
            Require(m_delivered.empty() && m_server.exchanges().empty());
            return;
        }
        Require(m_delivered.size() == 1 && m_server.exchanges().size() == 1);
        const Delivered& answer = m_delivered.front();
        if (vouched) {
            // What the server said, as it said it: "1" reads as no error.
            Require(answer.reply == reply->plaintext);
            Require(answer.majorErcode == (reply->majorErcode == common::NullEr ? common::NoEr : reply->majorErcode));
            Require(answer.minorErcode == (reply->minorErcode == common::NullEr ? common::NoEr : reply->minorErcode));
        } else {
            Require(answer.reply.empty() && answer.majorErcode == common::ServiceNoReplyEr);
        }
        // Only an authenticated, non-empty reply may change the session spoken for.
        const int expected = vouched && !reply->plaintext.empty() ? reply->sessionId.value_or(sessionId) : sessionId;
        Require(MessageDispatcher::getSessionId() == expected);
    }

private:
    // Encrypts each pair's clear text for the client's key, as the server
    // does even for an empty text. A pair whose length field does not state
    // its clear length stays as it came: a broken pair.
    void encryptPairs(brel::data::AuthenticateUserReply& reply) const
    {
        const google::protobuf::Descriptor* descriptor = reply.GetDescriptor();
        const google::protobuf::Reflection* reflection = reply.GetReflection();
        for (int i = 0; i < descriptor->field_count(); ++i) {
            const google::protobuf::FieldDescriptor* text = descriptor->field(i);
            if (text->type() != google::protobuf::FieldDescriptor::TYPE_BYTES) {
                continue;
            }
            const google::protobuf::FieldDescriptor* length = descriptor->FindFieldByName(text->name() + "_len");
            if (length == nullptr) {
                continue;
            }
            const std::string clear = reflection->GetString(reply, text);
            if (reflection->GetInt32(reply, length) != static_cast<std::int32_t>(clear.size())) {
                continue;
            }
            if (const std::optional<std::string> cipher = m_keys.encrypt(clear)) {
                reflection->SetString(&reply, text, *cipher);
                reflection->SetInt32(&reply, length, static_cast<std::int32_t>(cipher->size()));
            }
        }
    }

    // The words of an authenticated dictionary reply are in the checker.
    void checkDictionary() const
    {
        for (const ReplyServer::Exchange& exchange : m_server.exchanges()) {
            brel::data::SelectDictionaryReply words;
            if (exchange.majorOpcode != common::SelectDictionary || exchange.reply.badTag ||
                !exchange.underSessionKey || !words.ParseFromString(exchange.reply.plaintext)) {
                continue;
            }
            Hunspell* checker = SpellChecker::instance()->getSpellChecker();
            Require(checker != nullptr);
            for (const brel::data::Dictionary& entry : words.dictionary()) {
                const std::string& word = entry.dictionary_word();
                bool plain = !word.empty() && word.size() <= 40;
                for (const char c : word) {
                    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
                }
                Require(!plain || checker->spell(word));
            }
        }
    }

    ClientKeys m_keys;
    ReplyServer m_server;
    ServerComponent m_component;
    ConsoleView m_console;
    int m_loggedOffMode = 0;
    std::string m_logOnRequest;
    std::vector<Delivered> m_delivered;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::EnsureGuiApplication();
    fuzzsupport::EnsureZoneTable();
    // Replies that do not parse are expected here; their log lines would
    // drown the fuzzer's own output.
    static google::protobuf::LogSilencer silencer;
    static Harness* const harness = new Harness;

    ReplyReader input(data, size);
    const std::optional<std::uint8_t> road = input.byte();
    if (!road) {
        return 0;
    }
    harness->reset();
    if (*road % 2 == 0) {
        harness->logOn(input);
    } else {
        harness->underSession(input);
    }
    return 0;
}
