/*
 * Looks up members, elements, objects and library names in a graph that has been read. A miss
 * comes back as -1, nullptr, an empty name or a shared Null, so callers test the result instead of
 * catching errors.
 */
#include "game/data/nrbf/graph.h"

#include <algorithm>

namespace game::nrbf {

int ClassLayout::findMember(std::string_view memberName) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == memberName) return static_cast<int>(i);
    }
    return -1;
}

const Value* ClassObject::member(std::string_view name) const {
    const int position = layout->findMember(name);
    return position < 0 ? nullptr : &members[static_cast<std::size_t>(position)];
}

// Binary search, which needs the elements sorted by index. With stored indexes 0 and 4, asking for
// 2 lands on 4, which differs, so the shared Null is returned.
const Value& ArrayObject::sparseElement(std::int32_t index) const {
    static const Value none = Null{};
    if (index < 0 || index >= length) return none;
    const auto found = std::lower_bound(elements.begin(), elements.end(), index,
                                        [](const ArrayElement& e, std::int32_t i) { return e.index < i; });
    if (found == elements.end() || found->index != index) return none;
    return found->value;
}

namespace {
template <typename T>
const T* objectOfKind(const Graph& graph, const Value& value) {
    const auto* ref = std::get_if<ObjectRef>(&value);
    // The bounds test makes a reference beyond the object table give nullptr instead of a read
    // past its end.
    if (ref == nullptr || ref->index >= graph.objects.size()) return nullptr;
    return std::get_if<T>(&graph.objects[ref->index]);
}
}  // namespace

const StringObject* Graph::stringAt(const Value& value) const { return objectOfKind<StringObject>(*this, value); }
const ClassObject* Graph::classAt(const Value& value) const { return objectOfKind<ClassObject>(*this, value); }
const ArrayObject* Graph::arrayAt(const Value& value) const { return objectOfKind<ArrayObject>(*this, value); }
// Gives nullptr when the root is a string or an array.
const ClassObject* Graph::rootClass() const { return classAt(Value{root}); }

std::string_view Graph::libraryName(const ClassLayout& layout) const {
    if (!layout.libraryId) return {};
    for (const auto& [id, name] : libraries) {
        if (id == *layout.libraryId) return name;
    }
    return {};
}

}  // namespace game::nrbf
