#pragma once
// A single-byte C locale in which isalnum accepts two bytes above 127, 0xC9 and 0xE9 (É and é in
// Latin-1), besides A to Z, a to z and 0 to 9. It is built with the system's localedef from a
// character map and a character-class definition written here, so it needs no installed locale
// data, and is found through LOCPATH.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempFolder.hpp"

namespace testsupport {

class ByteLocale {
public:
    static constexpr unsigned char kUpper = 0xC9, kLower = 0xE9;

    // Builds the locale and sets LC_CTYPE to it for the object's lifetime. Where localedef is
    // missing or its locale cannot be set, nothing changes and active() is false.
    ByteLocale() {
        if (const char* locpath = std::getenv("LOCPATH")) fPreviousLocpath = locpath;
        fPreviousCtype = std::setlocale(LC_CTYPE, nullptr);
        if (!build()) return;
        ::setenv("LOCPATH", fFolder.path().c_str(), 1);
        fActive = std::setlocale(LC_CTYPE, "zqbytes") != nullptr;
        if (!fActive) restore();
    }
    ~ByteLocale() {
        if (fActive) restore();
    }
    ByteLocale(const ByteLocale&) = delete;
    ByteLocale& operator=(const ByteLocale&) = delete;

    bool active() const { return fActive; }
    static const char* unavailable() {
        return "localedef could not build a single-byte C locale, or setlocale could not load it";
    }

private:
    static std::string ucs(int c) {
        char name[8];
        std::snprintf(name, sizeof name, "<U%04X>", c);
        return name;
    }

    bool build() const {
        const auto charmap = fFolder.path() / "bytes.charmap", source = fFolder.path() / "bytes.ctype";
        {
            std::ofstream out(charmap);
            out << "<code_set_name> ZQ-BYTES\n<comment_char> %\n<escape_char> /\n<mb_cur_min> 1\n<mb_cur_max> 1\n"
                   "CHARMAP\n";
            for (int c = 0; c < 256; ++c) {
                char code[8];
                std::snprintf(code, sizeof code, "/x%02x", c);
                out << ucs(c) << ' ' << code << '\n';
            }
            out << "END CHARMAP\n";
        }
        {
            std::ofstream out(source);
            out << "LC_CTYPE\nupper " << ucs('A') << ".." << ucs('Z') << ';' << ucs(kUpper) << "\nlower " << ucs('a')
                << ".." << ucs('z') << ';' << ucs(kLower) << "\ndigit " << ucs('0') << ".." << ucs('9')
                << "\nspace <U0020>;<U0009>;<U000A>;<U000B>;<U000C>;<U000D>\nblank <U0020>;<U0009>\ntoupper ";
            for (int c = 'a'; c <= 'z'; ++c) out << '(' << ucs(c) << ',' << ucs(c - 'a' + 'A') << ");";
            out << '(' << ucs(kLower) << ',' << ucs(kUpper) << ")\ntolower ";
            for (int c = 'A'; c <= 'Z'; ++c) out << '(' << ucs(c) << ',' << ucs(c - 'A' + 'a') << ");";
            out << '(' << ucs(kUpper) << ',' << ucs(kLower) << ")\nEND LC_CTYPE\n";
        }
        // -c writes the locale although the other categories are left undefined; whether it is
        // usable is what setlocale then says.
        const std::string command = "localedef -c -f '" + charmap.string() + "' -i '" + source.string() + "' '" +
                                    (fFolder.path() / "zqbytes").string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return status != -1 && std::filesystem::exists(fFolder.path() / "zqbytes" / "LC_CTYPE");
    }

    void restore() {
        if (fPreviousLocpath)
            ::setenv("LOCPATH", fPreviousLocpath->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
        std::setlocale(LC_CTYPE, fPreviousCtype.c_str());
    }

    TempFolder fFolder;
    std::optional<std::string> fPreviousLocpath;
    std::string fPreviousCtype;
    bool fActive = false;
};

}  // namespace testsupport
