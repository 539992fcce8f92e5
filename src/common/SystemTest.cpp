// What the operating system provides: the home folder and its fallback, the
// local calendar day in two time zones, whether a standard stream is a
// terminal (a pipe and a pseudo-terminal put in its place), and conversions
// between encodings with their replacements.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "common/CodePage.h"
#include "common/System.h"

namespace brisvale {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
        ::tzset();
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
        ::tzset();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(HomeFolder, IsHomeOrElseTheAccountsFolder) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string account = user->pw_dir;
    {
        ScopedEnvironment home("HOME", "/home/jana nováková");
        EXPECT_EQ(HomeFolder(), "/home/jana nováková");
    }
    {
        ScopedEnvironment home("HOME", "");
        EXPECT_EQ(HomeFolder(), account);
    }
}

// Fourteen hours east and twelve west of UTC are 26 hours apart: whatever the
// moment, the two local days differ by one or two.
TEST(LocalToday, FollowsTheLocalTimeZone) {
    Date east;
    Date west;
    {
        ScopedEnvironment zone("TZ", "EAST-14");
        east = LocalToday();
    }
    {
        ScopedEnvironment zone("TZ", "WEST+12");
        west = LocalToday();
    }
    ASSERT_TRUE(east.IsValid());
    ASSERT_TRUE(west.IsValid());
    const int apart = east.Serial() - west.Serial();
    EXPECT_TRUE(apart == 1 || apart == 2) << east.ToSqlText() << " " << west.ToSqlText();
}

// Puts fd in the place of the standard stream target for the life of the
// object.
class ScopedRedirection {
public:
    ScopedRedirection(int target, int fd) : target_(target), saved_(::dup(target)) {
        std::fflush(nullptr);
        ::dup2(fd, target_);
    }
    ~ScopedRedirection() {
        std::fflush(nullptr);
        ::dup2(saved_, target_);
        ::close(saved_);
    }
    ScopedRedirection(const ScopedRedirection&) = delete;
    ScopedRedirection& operator=(const ScopedRedirection&) = delete;

private:
    int target_;
    int saved_;
};

TEST(StandardStreams, ATerminalIsOneAndAPipeIsNot) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    struct Case {
        int fd;
        bool isTerminal;
    };
    for (const Case c : {Case{pipeEnds[1], false}, Case{terminal, true}}) {
        SCOPED_TRACE(c.isTerminal ? "terminal" : "pipe");
        {
            ScopedRedirection output(STDOUT_FILENO, c.fd);
            EXPECT_EQ(StandardOutputIsTerminal(), c.isTerminal);
        }
        {
            ScopedRedirection errors(STDERR_FILENO, c.fd);
            EXPECT_EQ(StandardErrorIsTerminal(), c.isTerminal);
        }
    }
    ::close(terminal);
    ::close(master);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// ---- Conversions between encodings ---------------------------------------------

struct ConversionCase {
    const char* to;
    const char* from;
    std::string input;
    std::string converted;               // with "?" for what cannot be converted, one byte at a time
    std::optional<std::string> exactly;  // ConvertExactly
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.from << " -> " << c.to;
}

class TextConverterTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(TextConverterTest, ConvertsAndReplacesWhatItCannot) {
    const ConversionCase& c = GetParam();
    std::optional<TextConverter> converter = TextConverter::Open(c.to, c.from);
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->Convert(c.input, "?"), c.converted);
    EXPECT_EQ(converter->ConvertExactly(c.input), c.exactly);
    // Each call starts afresh, whatever the one before met.
    EXPECT_EQ(converter->Convert(c.input, "?"), c.converted);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextConverterTest,
                         testing::Values(ConversionCase{"UTF-8", "CP1250",
                                                        "\x8A\x9D"
                                                        "ov\xEDk",
                                                        "Šťovík", "Šťovík"},
                                         ConversionCase{"UTF-8", "CP1250", "", "", ""},
                                         // 0x81 has no character in code page 1250.
                                         ConversionCase{"UTF-8", "CP1250",
                                                        "a\x81"
                                                        "b",
                                                        "a?b", std::nullopt},
                                         ConversionCase{"CP1250", "UTF-8", "Žluťoučký", "\x8Elu\x9Dou\xE8k\xFD",
                                                        "\x8Elu\x9Dou\xE8k\xFD"},
                                         // A character the code page lacks: its two bytes, one at a time.
                                         ConversionCase{"CP1250", "UTF-8",
                                                        "a\xD0\xAF"
                                                        "b",
                                                        "a??b", std::nullopt},
                                         ConversionCase{"UTF-8", "CP852", "\xA6\x9F", "Žč", "Žč"},
                                         ConversionCase{"UTF-8", "UTF-8",
                                                        "a\xFF"
                                                        "b",
                                                        "a?b", std::nullopt}));

TEST(TextConverter, SkipLengthSaysWhatAReplacementStandsFor) {
    std::optional<TextConverter> converter = TextConverter::Open("CP1250", "UTF-8");
    ASSERT_TRUE(converter);
    const auto wholeRest = [](std::string_view rest) { return rest.size(); };
    EXPECT_EQ(converter->Convert("a\xD0\xAF"
                                 "bc",
                                 "?", wholeRest),
              "a?");
    EXPECT_EQ(converter->Convert("a\xD0\xAF"
                                 "bc",
                                 "?", SkipOneByte),
              "a??bc");
}

TEST(TextConverter, UnknownEncodingsHaveNoConversion) {
    EXPECT_FALSE(TextConverter::Open("UTF-8", "NO-SUCH-CODE-PAGE"));
    EXPECT_FALSE(TextConverter::Open("NO-SUCH-CODE-PAGE", "UTF-8"));
}

}  // namespace
}  // namespace brisvale
