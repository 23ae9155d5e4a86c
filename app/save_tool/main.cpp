// brannock-save: look at a save file as JSON, or write one from JSON.
//   brannock-save dump FILE         print the record in FILE as JSON
//   brannock-save write JSON FILE   write the record in the JSON file to FILE, atomically

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/save_tool/record_json.h"
#include "game/data/save_file.h"

namespace {

// Status 2 marks a bad command line, apart from the 1 that a failed dump or write returns.
int usage() {
    std::cerr << "usage: brannock-save dump FILE\n"
                 "       brannock-save write JSON FILE\n";
    return 2;
}

int dump(const std::string& path) {
    const game::SaveFileLoad load = game::loadSaveFile(path);
    switch (load.status) {
        case game::SaveFileLoad::Status::Missing:
            std::cerr << "brannock-save: \"" << path << "\" does not exist\n";
            return 1;
        case game::SaveFileLoad::Status::Unreadable:
        case game::SaveFileLoad::Status::Inaccessible: std::cerr << "brannock-save: " << load.error << "\n"; return 1;
        case game::SaveFileLoad::Status::Loaded: break;
    }
    // The record goes to standard output and errors go to standard error, so the output can be
    // redirected to a file, edited and given to the write command.
    std::cout << game::playerDataToJson(load.record).dump(2) << "\n";
    return 0;
}

int write(const std::string& jsonPath, const std::string& path) {
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        std::cerr << "brannock-save: cannot open \"" << jsonPath << "\"\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next. An
    // empty file ends there too, since empty text is not JSON.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        std::cerr << "brannock-save: \"" << jsonPath << "\" is not valid JSON\n";
        return 1;
    }
    // The whole record is converted before the save file is touched, so a bad member leaves an
    // existing save as it was.
    auto record = game::playerDataFromJson(json);
    if (!record) {
        std::cerr << "brannock-save: \"" << jsonPath << "\": " << record.error().describe() << "\n";
        return 1;
    }
    if (const auto failure = game::saveSaveFile(path, record.value())) {
        std::cerr << "brannock-save: " << failure->message << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The argument count must match exactly; one too many gets the usage text.
    if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
    if (args.size() == 3 && args[0] == "write") return write(args[1], args[2]);
    return usage();
}
