#include "engine/html_destination.h"

#include <cstddef>

#include "engine/template_expansion.h"

namespace quillop {

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // Sig.HTML is as much HTML as sig.html.
  return MarkerAt(text, text.size() - suffix.size(), suffix);
}

}  // namespace

bool IsHtmlDestination(std::string_view path) {
  return EndsWithIgnoringCase(path, ".html") || EndsWithIgnoringCase(path, ".htm");
}

std::string HtmlTagline(std::string_view tagline) {
  std::string out;
  out.reserve(tagline.size());
  for (std::size_t i = 0; i < tagline.size(); ++i) {
    switch (const char c = tagline[i]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '%':
        if (MarkerAt(tagline, i, kLineMarker)) {
          // The line pass reads a marker's last '%' as used; so must this scan, or
          // "%LINE%LINE%" would get a second <br> for a break it never writes.
          out += "<br>";
          out += tagline.substr(i, kLineMarker.size());
          i += kLineMarker.size() - 1;
        } else {
          out += c;
        }
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace quillop
