// Parses arbitrary bytes as one brel.data message: the first byte picks the
// schema, the rest is the body. Every receiver parses bodies that came from
// the network, the clipboard or a drop, so no input may crash the parser,
// and whatever parses must re-serialize to a body that parses to the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/stubs/logging.h>

#include "allschemas.h"

namespace {

const std::vector<const google::protobuf::Message*>& Prototypes()
{
    static const std::vector<const google::protobuf::Message*> prototypes = [] {
        std::vector<const google::protobuf::Message*> all;
#define TESSARIN_ADD_PROTOTYPE(Name) all.push_back(&brel::data::Name::default_instance());
        TESSARIN_ALL_SCHEMAS(TESSARIN_ADD_PROTOTYPE)
#undef TESSARIN_ADD_PROTOTYPE
        return all;
    }();
    return prototypes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // Rejected text fields are expected here; their log lines would drown
    // the fuzzer's own output.
    static google::protobuf::LogSilencer silencer;
    const auto& prototypes = Prototypes();
    const auto* prototype = prototypes[data[0] % prototypes.size()];
    std::unique_ptr<google::protobuf::Message> record(prototype->New());
    if (!record->ParseFromArray(data + 1, static_cast<int>(size - 1))) {
        return 0;
    }
    const std::string once = record->SerializeAsString();
    std::unique_ptr<google::protobuf::Message> again(prototype->New());
    if (!again->ParseFromString(once) || again->SerializeAsString() != once) {
        std::abort();
    }
    return 0;
}
