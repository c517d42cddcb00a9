// A protocol and the run's summary as a checker sees them: headless Chromium
// opens them from the file system, and their rendered DOM is checked. The
// organisation name of one pack is replaced by a script, which must show as
// text and never run; the summary's link leads to the protocol.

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

// The DOM Chromium renders from `url`; empty when it could not.
std::string RenderedDom(const std::string& chromium, const TempDir& dir, const std::string& url) {
    const auto dom = dir.Path() / "dom.html";
    std::filesystem::remove(dom);
    const int status =
        Shell("timeout 120 '" + chromium +
              "' --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run "
              "--disable-background-networking --disable-component-update --disable-sync "
              "--user-data-dir='" +
              dir.Sub("profile").string() + "' --dump-dom '" + url + "' >'" + dom.string() +
              "' 2>/dev/null");
    return status == 0 ? ReadFile(dom) : std::string();
}

TEST(Browser, ProtocolAndSummaryRenderDecodedWithTheScriptShownAsText) {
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
    ASSERT_EQ(
        Shell("'" + std::string(VELTRAN_CLI_PATH) + "' --quiet --list-dir '" + lists.string() +
              "' --is-dir '" + is.string() + "' --protocol-dir '" + protocols.string() +
              "' --year 2010 --regnum " + regnum + " --summary >/dev/null"),
        1);
    const auto protocol = protocols / ("VELTRAN-2010-REGNO-" + regnum + ".html");
    ASSERT_TRUE(std::filesystem::exists(protocol));

    const std::string text = RenderedDom(chromium, dir, "file://" + protocol.string());
    ASSERT_FALSE(text.empty()) << "Chromium did not render the protocol";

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

    // The summary: decoded, the script shown as text, the counts of the protocol.
    const auto summary = protocols / "VELTRAN-2010-SUMMARY.html";
    const std::string page = RenderedDom(chromium, dir, "file://" + summary.string());
    ASSERT_FALSE(page.empty()) << "Chromium did not render the summary";
    EXPECT_NE(page.find("Сводка сверки ИС и Перечня ЛП за 2010 год"), std::string::npos);
    EXPECT_NE(page.find(R"(<td class="number">066-019-002215</td>)"), std::string::npos);
    EXPECT_NE(page.find("МУЗ &lt;script&gt;document.body.setAttribute"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("data-pwned=\"yes\""), std::string::npos);
    EXPECT_NE(page.find(R"(<td class="n red"><b>2</b></td>)"), std::string::npos);

    // Its one link, taken from the rendered page and resolved against it,
    // opens the protocol.
    const std::string before = "<a href=\"";
    const std::size_t at = page.find(before);
    ASSERT_NE(at, std::string::npos);
    const std::string href =
        page.substr(at + before.size(), page.find('"', at + before.size()) - at - before.size());
    EXPECT_EQ(href, protocol.filename().string());
    const std::string followed =
        RenderedDom(chromium, dir, "file://" + (summary.parent_path() / href).string());
    EXPECT_NE(followed.find("Протокол сверки ИС и Перечня ЛП для 066-019-002215 за 2010 год"),
              std::string::npos);
}

}  // namespace
}  // namespace veltran::test
