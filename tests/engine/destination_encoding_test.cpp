// The destination holds one encoding whatever the encodings of the template and the taglines.

#include "engine/destination_encoding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/encoding_cases.h"
#include "engine/engine_fixture.h"

namespace quillop::testing {
namespace {

class DestinationEncodingTest : public EngineTest {
 protected:
  void SetUp() override { SetDestination(); }
};

TEST_F(DestinationEncodingTest, PickWritesOneEncoding) {
  for (const EncodingCase& c : EncodingCases()) {
    SCOPED_TRACE(c.name);
    SetSource(c.source);
    SetTagfile(c.tagfile);
    ASSERT_EQ(Pick(), PickOutcome::kWritten);
    EXPECT_EQ(ReadBytes(files.destination), c.destination);
    // The windows hear the tagline as the file holds it.
    EXPECT_EQ(report.written + "\n", c.tagfile);
  }
}

TEST_F(DestinationEncodingTest, GivenTaglineIsWrittenAsGiven) {
  for (const WritingCase& c : GivenTaglineCases()) {
    SCOPED_TRACE(c.name);
    SetSource(c.source);
    ASSERT_TRUE(engine.WriteDestination(files, c.tagline, report, nullptr, TaglineOrigin::kGiven));
    EXPECT_EQ(ReadBytes(files.destination), c.destination);
  }
}

// A template read from a pipe is read twice too: once for its encoding, once for its lines.
TEST_F(DestinationEncodingTest, TemplateFromAPipeIsConvertedWhole) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string source = encoding::kWindowsSource + std::string(20000, 'x') + "\n";
  ASSERT_EQ(::write(ends[1], source.data(), source.size()), static_cast<ssize_t>(source.size()));
  ::close(ends[1]);
  files.source = "/proc/self/fd/" + std::to_string(ends[0]);
  ASSERT_TRUE(Write(encoding::kUnfitTagline));
  ::close(ends[0]);
  EXPECT_EQ(ReadBytes(files.destination),
            encoding::kUtf8Head + encoding::kUnfitTagline + "\n" + std::string(20000, 'x') + "\n");
}

// What follows a Ctrl-Z is no text of the template, so it does not make it Windows-1252.
TEST_F(DestinationEncodingTest, BytesAfterCtrlZDoNotCount) {
  SetSource(encoding::kUtf8Source + "\x1a\xE9\xFF");
  SetTagfile(encoding::kWindowsTagline + "\n");
  ASSERT_EQ(Pick(), PickOutcome::kWritten);
  EXPECT_EQ(ReadBytes(files.destination), encoding::kUtf8Head + encoding::kUtf8Tagline + "\n");
}

}  // namespace
}  // namespace quillop::testing
