// An artwork folder that cannot be used, named either way a person names it (TIDYNEST_ARTWORK
// or --artwork): the runner says so in one line, the same line both ways, and plays on with the
// placeholders, drawing what it draws without any artwork.
#include <fstream>
#include <sstream>
#include <vector>

#include "harness/Files.h"
#include "tests/support/OffscreenFixture.h"
#include "tests/support/RunCommand.h"

namespace {

struct ArtworkCase {
    const char* name;
    bool fromEnvironment;  // else --artwork
    bool regularFile;      // else a path where nothing is
    const char* problem;
};
void PrintTo(const ArtworkCase& c, std::ostream* os) { *os << c.name; }

const ArtworkCase kCases[] = {
    {"MissingFolderFromTheEnvironment", true, false, "does not exist"},
    {"MissingFolderFromTheFlag", false, false, "does not exist"},
    {"FileFromTheEnvironment", true, true, "is not a folder"},
    {"FileFromTheFlag", false, true, "is not a folder"},
};

std::vector<std::string> linesWith(const std::string& text, const std::string& fragment) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos) out.push_back(line);
    return out;
}

// A short windowed run on the dummy drivers that writes its last frame; the log is echoed.
Finished play(const desktop_test::TempDir& dir, const std::string& environment, const std::string& flags,
              const std::string& screenshot) {
    return run("env -u TIDYNEST_QUIET -u TIDYNEST_ARTWORK TIDYNEST_DATA_DIR=" + quoted(dir.file("data")) + " " +
               environment + " " + runnerCommand() + " --seed 3 --frames 20 --screenshot " + quoted(screenshot) +
               " " + flags);
}

class UnusableArtwork : public ::testing::TestWithParam<ArtworkCase> {};

}  // namespace

TEST_P(UnusableArtwork, IsNamedInOneLineAndThePlaceholdersPlay) {
    const ArtworkCase& c = GetParam();
    desktop_test::TempDir dir;
    std::string artwork = dir.file("no-such-folder");
    if (c.regularFile) {
        artwork = dir.file("pictures.png");
        std::ofstream(artwork) << "not a folder";
    }
    const Finished plain = play(dir, "", "", dir.file("plain.png"));
    ASSERT_EQ(plain.status, 0) << plain.output;
    EXPECT_THAT(linesWith(plain.output, "artwork"), ::testing::IsEmpty());

    const Finished r = c.fromEnvironment ? play(dir, "TIDYNEST_ARTWORK=" + ::quoted(artwork), "", dir.file("shot.png"))
                                         : play(dir, "", "--artwork " + ::quoted(artwork), dir.file("shot.png"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string line = "engine: artwork folder \"" + artwork + "\" " + c.problem +
                             "; the placeholder pictures and sounds are used";
    EXPECT_THAT(linesWith(r.output, "artwork"), ::testing::ElementsAre(line)) << r.output;
    const std::string placeholders = harness::readFile(dir.file("plain.png"));
    ASSERT_FALSE(placeholders.empty());
    EXPECT_TRUE(harness::readFile(dir.file("shot.png")) == placeholders) << "the last frame differs from one without artwork";
}

INSTANTIATE_TEST_SUITE_P(Paths, UnusableArtwork, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
