#pragma once
// The fixed type-name texts a save stream carries. Reading ignores them; writing puts them in every
// file, so a peer that resolves types by name (the platform's own serializer) can find the classes.

#include <string>

namespace game {

struct SaveFormatOptions {
    // Full name of the code library that files the record classes.
    std::string libraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // Full name of the platform library that files the generic list and the primitive types.
    std::string systemLibraryName = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    // The generic growable list, before its type argument.
    std::string listTypeName = "System.Collections.Generic.List`1";
};

}  // namespace game
