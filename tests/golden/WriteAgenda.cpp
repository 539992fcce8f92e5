// Turns a hand-written agenda, a text fixture, into Money's files: INI files
// encoded to code page 1250 and xBase tables through the program's writer.
// The golden case over it proves what it proves whatever the demo generator
// becomes.
//
//     golden_agenda_writer FIXTURE FOLDER
//
// The fixture, UTF-8, line by line ('#' starts a comment line):
//     file PATH                    the lines up to "end" are the file's text
//     table PATH VERSION           VERSION: dbase3, foxpro2 or vfp
//     fields NAME TYPE [LENGTH [DECIMALS]] | ...
//     row VALUE | ...              one record; "deleted VALUE | ..." a deleted one
//     end
// Values by the field's type: C and M text, N and F a number (with a point),
// Y an amount in the Czech form, D and T a day YYYY-MM-DD, L T or F; an empty
// value is a blank field. PATH is relative to FOLDER.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Amount.h"
#include "common/CodePage.h"
#include "common/Date.h"
#include "demo/XBaseWriter.h"

namespace {

namespace fs = std::filesystem;
using brisvale::Variant;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, '|');) parts.push_back(Trim(part));
    if (!text.empty() && text.back() == '|') parts.emplace_back();
    return parts;
}

[[noreturn]] void Fail(int line, const std::string& what) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

Variant ValueOf(const brisvale::XBaseField& field, const std::string& text, int line) {
    if (text.empty()) return brisvale::VariantEmpty{};
    switch (field.type) {
        case 'C':
        case 'M': return text;
        case 'N':
        case 'F':
            if (field.decimals > 0) return std::stod(text);
            return static_cast<std::int64_t>(std::stoll(text));
        case 'I': return static_cast<std::int32_t>(std::stol(text));
        case 'B': return std::stod(text);
        case 'Y': {
            const auto amount = brisvale::ParseAmount(text);
            if (!amount) Fail(line, "not an amount: " + text);
            return *amount;
        }
        case 'D':
        case 'T': {
            const brisvale::Date day = brisvale::Date::FromIsoText(text);
            if (!day.IsValid()) Fail(line, "not a day: " + text);
            return day;
        }
        case 'L': return brisvale::VariantBool::From(text == "T");
        default: Fail(line, std::string("no values for type ") + field.type);
    }
}

std::uint8_t VersionOf(const std::string& name, int line) {
    if (name == "dbase3") return brisvale::xbase::kDBase3;
    if (name == "foxpro2") return brisvale::xbase::kFoxPro2;
    if (name == "vfp") return brisvale::xbase::kVisualFoxPro;
    Fail(line, "unknown version " + name);
}

void WriteAgenda(const fs::path& fixture, const fs::path& folder) {
    std::ifstream in(fixture);
    if (!in) throw std::runtime_error("cannot read " + fixture.string());
    std::string text;
    int number = 0;
    const auto next = [&](std::string& line) {
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line[0] != '#') return true;
        }
        return false;
    };
    while (next(text)) {
        std::istringstream words(text);
        std::string keyword, path, version;
        words >> keyword >> path >> version;
        const fs::path target = folder / path;
        fs::create_directories(target.parent_path());
        if (keyword == "file") {
            std::string content;
            for (std::string line; next(line) && line != "end";) content += line + "\r\n";
            std::ofstream(target, std::ios::binary) << brisvale::EncodeCp1250(content);
        } else if (keyword == "table") {
            brisvale::XBaseWriter writer(VersionOf(version, number));
            for (std::string line; next(line) && line != "end";) {
                const auto space = line.find(' ');
                const std::string head = line.substr(0, space);
                const std::vector<std::string> parts =
                    SplitBars(space == std::string::npos ? "" : line.substr(space + 1));
                if (head == "fields") {
                    for (const std::string& part : parts) {
                        std::istringstream field(part);
                        std::string name;
                        char type = 'C';
                        int length = 0, decimals = 0;
                        field >> name >> type >> length >> decimals;
                        writer.AddField(name, type, length, decimals);
                    }
                } else if (head == "row" || head == "deleted") {
                    if (parts.size() != writer.Fields().size()) Fail(number, "a value for every field is needed");
                    std::vector<Variant> values;
                    for (std::size_t i = 0; i < parts.size(); ++i) {
                        values.push_back(ValueOf(writer.Fields()[i], parts[i], number));
                    }
                    if (head == "row") {
                        writer.AddRecord(std::move(values));
                    } else {
                        writer.AddDeletedRecord(std::move(values));
                    }
                } else {
                    Fail(number, "unknown line in a table: " + head);
                }
            }
            writer.Write(target);
        } else {
            Fail(number, "unknown keyword " + keyword);
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: golden_agenda_writer FIXTURE FOLDER\n";
        return 2;
    }
    try {
        WriteAgenda(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
