// Thrown by a component's onFieldsLoaded when the fields just read cannot work together or with
// the rest of its object (a list that must name something, say). The loader turns it into the
// DataError of the file the component came from, at that field's path:
// "templates/hazards/rubble_heap.json:/root/components/1/fields/Objectype: ...".
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class FieldRefusal : public std::runtime_error {
public:
    FieldRefusal(std::string field, const std::string& message)
        : std::runtime_error(message), field_(std::move(field)) {}
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

}  // namespace engine
