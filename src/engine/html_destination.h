#pragma once
// A destination named as an HTML file gets a tagline that reads as text in it: its special
// characters escaped, its line breaks shown as <br>. The template is HTML already and is
// written as it stands.

#include <string>
#include <string_view>

namespace quillop {

// True when the file name ends in ".html" or ".htm", in any case. An .xhtml file is XML,
// where a bare <br> is an error, so it is no HTML destination.
bool IsHtmlDestination(std::string_view path);

// The tagline with &, <, > and " as entities and "<br>" before each "%LINE%", which the line
// pass still turns into the line end. The escaped characters are ASCII, which is never part
// of a longer character in UTF-8 or Windows-1252, so the tagline may be in either.
std::string HtmlTagline(std::string_view tagline);

}  // namespace quillop
