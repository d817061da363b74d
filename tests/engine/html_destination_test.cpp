// A destination named as an HTML file: the tagline goes in as HTML text, the template as it
// stands.

#include "engine/html_destination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/encoding_cases.h"
#include "engine/engine_fixture.h"

namespace quillop::testing {
namespace {

// Writes taglines through the engine and compares the resulting bytes, to pin down when a tagline
// is escaped as HTML and when it goes in unchanged. SetUp names an .html destination before each
// test, and a test may name another. Written sets the template, clears the report, lets the engine
// write and reads the destination back, so one fixture serves a whole table of cases in turn. The
// stream test goes past Written and hands the engine an open descriptor instead.
class HtmlDestinationTest : public EngineTest {
 protected:
  void SetUp() override { SetDestination("signature.html"); }

  // The destination written from source with tagline.
  std::string Written(const std::string& source, const std::string& tagline,
                      TaglineOrigin origin = TaglineOrigin::kFile) {
    SetSource(source);
    // The fixture's report outlives a single call, so it is cleared here: what a case finds in
    // report.written then comes from its own write.
    report.Clear();
    // A failed write returns a text that no case expects, so the comparison fails instead of
    // matching bytes an earlier case left in the destination.
    if (!engine.WriteDestination(files, tagline, report, nullptr, origin)) return "not written";
    return ReadBytes(files.destination);
  }
};

// Only the ending of the name counts; every other file gets the tagline byte for byte.
TEST_F(HtmlDestinationTest, NameEndingDecides) {
  const struct {
    const char* name;
    bool html;
  } cases[] = {
      {"sig.html", true},     {"Sig.HTML", true}, {"sig.htm", true},       {"sig.HtM", true},
      {"sig.txt.html", true}, {".html", true},    {"sig.html.txt", false}, {"sig.htmlx", false},
      {"sig.xhtml", false},  // XML, where a bare <br> is an error
      {"sig.shtml", false},   {"sightml", false}, {"sig.htm~", false},     {"sig.txt", false},
      {"sig", false},
  };
  // Holds each character that gets escaped and a line marker, so one tagline shows both
  // differences: the entities, and the <br> that HTML gets before the CR LF.
  const std::string tagline = "<a & \"b\">%LINE%c";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rule is checked twice: on the bare name, then by the bytes the engine writes to a
    // destination of that name, so the two cannot drift apart.
    EXPECT_EQ(IsHtmlDestination(c.name), c.html);
    SetDestination(c.name);
    EXPECT_EQ(Written("-- \r\n%TAG%\r\n", tagline),
              c.html ? "-- \r\n&lt;a &amp; &quot;b&quot;&gt;<br>\r\nc\r\n"
                     : "-- \r\n<a & \"b\">\r\nc\r\n");
  }
}

// Escaping and marker search each go over the tagline once. In "%LINE%LINE%" the first six
// characters are the marker, and the remaining "LINE%" has no opening percent and stays text. In
// "%LINE%x%LINE%" the closing marker gives <br> and CR LF, and the second CR LF is the template's
// own line end.
TEST_F(HtmlDestinationTest, TaglineIsEscapedAndItsLineBreaksShown) {
  const struct {
    const char* name;
    std::string source;
    std::string tagline;
    std::string destination;
  } cases[] = {
      {"ampersand", "%TAG%\r\n", "a & b", "a &amp; b\r\n"},
      {"less than", "%TAG%\r\n", "a < b", "a &lt; b\r\n"},
      {"greater than", "%TAG%\r\n", "a > b", "a &gt; b\r\n"},
      {"double quote", "%TAG%\r\n", "say \"hi\"", "say &quot;hi&quot;\r\n"},
      {"apostrophe and other ASCII stay", "%TAG%\r\n", "it's 100% ;#=/", "it's 100% ;#=/\r\n"},
      {"an entity is escaped once, as text", "%TAG%\r\n", "&lt;&amp;", "&amp;lt;&amp;amp;\r\n"},
      {"line break, CR LF template", "-- \r\n%TAG%\r\n", "one%LINE%two%LINE%three",
       "-- \r\none<br>\r\ntwo<br>\r\nthree\r\n"},
      {"line break, LF template", "-- \n%TAG%\n", "one%LINE%two", "-- \none<br>\ntwo\n"},
      {"line marker in any case", "%TAG%\r\n", "a%line%b%LiNe%c", "a<br>\r\nb<br>\r\nc\r\n"},
      {"line break first and last", "%TAG%\r\n", "%LINE%x%LINE%", "<br>\r\nx<br>\r\n\r\n"},
      {"markup around a line break", "%TAG%\r\n", "<%LINE%>", "&lt;<br>\r\n&gt;\r\n"},
      {"percent before the marker", "%TAG%\r\n", "%%LINE%x", "%<br>\r\nx\r\n"},
      {"marker's last percent starts no second one", "%TAG%\r\n", "%LINE%LINE%",
       "<br>\r\nLINE%\r\n"},
      {"marker cut short", "%TAG%\r\n", "a%LINE", "a%LINE\r\n"},
      {"template markup, entities and line marker stay", "<b>%TAG%</b>&amp;%LINE%<br>\r\n",
       "x & <y>", "<b>x &amp; &lt;y&gt;</b>&amp;\r\n<br>\r\n"},
      {"template without the marker", "<p>&</p>\r\n", "<t>", "<p>&</p>\r\n"},
      {"text behind the marker is kept as before", "%TAG%<i>\r\n", "<", "&lt;<i>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.source, c.tagline), c.destination);
    // The windows show the tagline as it came.
    EXPECT_EQ(report.written, c.tagline);
  }
}

// The tagline is escaped in the encoding it is written in: its other characters keep the
// bytes they would have in any other destination.
TEST_F(HtmlDestinationTest, EscapingKeepsTheDestinationEncoding) {
  using namespace encoding;
  // The escaped forms hold the same tagline bytes as the tails, with only the markup characters
  // replaced. Which one is expected depends on the template, not the tagline: windowsTail in a
  // UTF-8 template must come out as utf8Escaped.
  const std::string utf8Tail = " <" + kUtf8Tagline + "> & \"x\"";
  const std::string windowsTail = " <" + kWindowsTagline + "> & \"x\"";
  const std::string utf8Escaped = " &lt;" + kUtf8Tagline + "&gt; &amp; &quot;x&quot;";
  const std::string windowsEscaped = " &lt;" + kWindowsTagline + "&gt; &amp; &quot;x&quot;";
  const struct {
    const char* name;
    std::string source;
    std::string tagline;
    // Conversion is expected only in kFile cases; each kGiven case pairs the tagline with a
    // template of its own encoding.
    TaglineOrigin origin;
    std::string destination;
  } cases[] = {
      {"UTF-8 template, UTF-8 tagline", kUtf8Source, "a" + utf8Tail, TaglineOrigin::kFile,
       kUtf8Head + "a" + utf8Escaped + "\n"},
      {"UTF-8 template, Windows-1252 tagline converted", kUtf8Source, "a" + windowsTail,
       TaglineOrigin::kFile, kUtf8Head + "a" + utf8Escaped + "\n"},
      {"Windows-1252 template, Windows-1252 tagline", kWindowsSource, "a" + windowsTail,
       TaglineOrigin::kFile, kWindowsHead + "a" + windowsEscaped + "\n"},
      {"Windows-1252 template, UTF-8 tagline fitted", kWindowsSource, "a" + utf8Tail,
       TaglineOrigin::kFile, kWindowsHead + "a" + windowsEscaped + "\n"},
      {"given UTF-8 tagline", kUtf8Source, "a" + utf8Tail + "%LINE%b", TaglineOrigin::kGiven,
       kUtf8Head + "a" + utf8Escaped + "<br>\nb\n"},
      {"given Windows-1252 tagline", kWindowsSource, "a" + windowsTail, TaglineOrigin::kGiven,
       kWindowsHead + "a" + windowsEscaped + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.source, c.tagline, c.origin), c.destination);
    EXPECT_EQ(report.written, c.tagline);
  }
}

// Standard output has no name to tell its kind by, whatever the settings name.
TEST_F(HtmlDestinationTest, StreamGetsTheTaglineAsItIs) {
  // The settings still name signature.html from SetUp, and the file behind the descriptor ends in
  // .html too. Neither may cause escaping: the "<" stays and "%LINE%" becomes a bare CR LF.
  SetSource("<p>%TAG%</p>\r\n");
  const std::string out = dir.File("out.html");
  const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  {
    // The inner block ends the stream object's life before fd is closed and the file is read back.
    OutputFile stream = OutputFile::ForDescriptor(fd, "standard output");
    EXPECT_TRUE(engine.WriteDestination(files, "a < b%LINE%c", report, &stream));
  }
  ::close(fd);
  EXPECT_EQ(ReadBytes(out), "<p>a < b\r\nc</p>\r\n");
}

}  // namespace
}  // namespace quillop::testing
