/*
 * Checks that OpenUrl decodes its bytes to text and hands the desktop a correctly encoded URL. A
 * handler registered for mailto catches the URL, so no mail program starts.
 */
#include "platform/qt/qt_shell.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace quillop::platform {
namespace {

class UrlCatcher final : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  // Qt calls this by the name given to setUrlHandler, which is why the class needs Q_OBJECT and a
  // slot.
  void Open(const QUrl& url) { urls << url; }
};

TEST(QtShell, HandsTheDecodedUrlToTheDesktop) {
  struct Case {
    const char* name;
    std::string bytes;
    QByteArray encoded;
  };
  // The sharp s comes out as %C3%9F either way, whether it went in as the single byte DF or as the
  // pair C3 9F.
  const Case cases[] = {
      {"Windows-1252 subject",
       "mailto:a@example.org?subject=Quillop 1.60\xDF"
       "1",
       "mailto:a@example.org?subject=Quillop%201.60%C3%9F1"},
      {"UTF-8 subject",
       "mailto:a@example.org?subject=Gr\xC3\xBC\xC3\x9F"
       "e",
       "mailto:a@example.org?subject=Gr%C3%BC%C3%9Fe"},
  };
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "Open");
  QtShell shell;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    catcher.urls.clear();
    shell.OpenUrl(c.bytes);
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toEncoded(), c.encoded);
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

}  // namespace
}  // namespace quillop::platform

#include "qt_shell_test.moc"
