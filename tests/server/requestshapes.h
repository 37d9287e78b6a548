#pragma once

#include <initializer_list>
#include <set>
#include <vector>

#include <google/protobuf/message.h>

namespace testserver {

// One use of a select operation, by the field numbers its request sets: all
// of required, and of optional any. A field counts as set when it is present
// (a repeated field: when it holds an entry).
struct RequestShape {
    std::set<int> required;
    std::set<int> optional;
};

// The field numbers the request sets.
inline std::set<int> SetFields(const google::protobuf::Message& request)
{
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    request.GetReflection()->ListFields(request, &fields);
    std::set<int> numbers;
    for (const google::protobuf::FieldDescriptor* field : fields)
        numbers.insert(field->number());
    return numbers;
}

// Whether the request has the shape of one of the uses. A strict server
// serves only those: it knows no meaning for any other combination of
// look-up fields, and a client that sends one gets a refusal, not rows a
// lenient server happened to pick.
inline bool HasListedShape(const google::protobuf::Message& request, std::initializer_list<RequestShape> uses)
{
    const std::set<int> set = SetFields(request);
    for (const RequestShape& use : uses) {
        bool fits = true;
        for (const int number : use.required)
            fits = fits && set.count(number) == 1;
        for (const int number : set)
            fits = fits && (use.required.count(number) == 1 || use.optional.count(number) == 1);
        if (fits)
            return true;
    }
    return false;
}

}  // namespace testserver
