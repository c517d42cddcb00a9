// A protocol as a checker sees it: headless Chromium opens a protocol made from
// the example data from the file system, and its rendered DOM is checked. The
// organisation name of one pack is replaced by a script, which must show as
// text and never run.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace veltran::test {
namespace {

std::string FindChromium() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser",
                                  "/usr/bin/google-chrome", "/usr/bin/google-chrome-stable"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

int Shell(const std::string& cmd) {
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Browser, ProtocolRendersDecodedWithTheScriptShownAsText) {
    const std::string chromium = FindChromium();
    if (chromium.empty()) {
        GTEST_SKIP() << "no Chromium here: install Debian's chromium package "
                        "(scripts/install-deps does) to run the browser check";
    }

    TempDir dir;
    const auto lists = dir.Sub("lists"), is = dir.Sub("is"), protocols = dir.Sub("protocols");
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesDir() / "lists")) {
        std::filesystem::copy_file(entry.path(), lists / entry.path().filename());
    }
    const std::string hospital = ToWindows1251("МУЗ «Сысертская центральная районная больница»");
    int replaced = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesDir() / "is")) {
        std::string bytes = ReadFile(entry.path());
        if (auto at = bytes.find(hospital); at != std::string::npos) {
            bytes.replace(at, hospital.size(),
                          ToWindows1251("МУЗ &lt;script&gt;document.body.setAttribute("
                                        "'data-pwned', 'yes')&lt;/script&gt; &amp; Ко"));
            ++replaced;
        }
        WriteFile(is / entry.path().filename(), bytes);
    }
    ASSERT_EQ(replaced, 1) << "the example data changed";

    const std::string regnum = "066-019-002215";
    ASSERT_EQ(Shell("'" + std::string(VELTRAN_CLI_PATH) + "' --quiet --list-dir '" +
                    lists.string() + "' --is-dir '" + is.string() + "' --protocol-dir '" +
                    protocols.string() + "' --year 2010 --regnum " + regnum + " >/dev/null"),
              1);
    const auto protocol = protocols / ("VELTRAN-2010-REGNO-" + regnum + ".html");
    ASSERT_TRUE(std::filesystem::exists(protocol));

    const auto dom = dir.Path() / "dom.html";
    const int status =
        Shell("timeout 120 '" + chromium +
              "' --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run "
              "--disable-background-networking --disable-component-update --disable-sync "
              "--user-data-dir='" +
              dir.Sub("profile").string() + "' --dump-dom 'file://" + protocol.string() + "' >'" +
              dom.string() + "' 2>/dev/null");
    ASSERT_EQ(status, 0) << "Chromium did not render the protocol";
    const std::string text = ReadFile(dom);

    // Windows-1251 honoured: Cyrillic arrives decoded in the DOM (UTF-8 here).
    EXPECT_NE(text.find("Протокол сверки ИС и Перечня ЛП для 066-019-002215 за 2010 год"),
              std::string::npos);
    EXPECT_NE(text.find("ЗЛ, указанные в ИС, но отсутствующие в поименном списке к Перечню"),
              std::string::npos);
    EXPECT_NE(text.find(">БЕЛОУСОВА "), std::string::npos) << "a person's cell";
    EXPECT_NE(text.find("ИТОГО ОШИБОК: 1"), std::string::npos);

    // The script is text of the page, not an element, and it did not run.
    EXPECT_NE(text.find("МУЗ &lt;script&gt;document.body.setAttribute"), std::string::npos);
    EXPECT_EQ(text.find("<script"), std::string::npos);
    EXPECT_EQ(text.find("data-pwned=\"yes\""), std::string::npos);
}

}  // namespace
}  // namespace veltran::test
