/*
 * Exercises the XML layer through its public calls: ParseXmlBytes and LoadXmlDocument build an
 * XmlDocument, XmlNode answers navigation, text and attribute queries, XmlDocument::Remove takes
 * nodes out, and DecodeXmlBytes turns raw bytes into UTF-8. Parse, AttributeValues and ErrorOf are
 * shared helpers the tests lean on. A null XmlNode obtained from a present node is a normal
 * answer, while any query made on that null node throws XmlError naming the element that was asked
 * for. Refused input never throws at load time; it gives a document whose Loaded is false, whose
 * LoadError is non-empty and whose root is null.
 */
#include <gtest/gtest.h>

#include "input/xml_load.h"

#if defined(__unix__)
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "support/test_support.h"

namespace veltran {
namespace {

using test::TempDir;
using test::WriteFile;

// Parses in-memory bytes and records a non-fatal failure carrying LoadError when they do not load,
// yet still returns the document, so the calling test goes on and fails later on its null root.
XmlDocument Parse(std::string_view bytes) {
    XmlDocument doc = ParseXmlBytes(bytes);
    EXPECT_TRUE(doc.Loaded()) << doc.LoadError();
    return doc;
}

// Collects one attribute per node in the order given; a node lacking the attribute throws XmlError
// out of the test instead of adding an empty value.
std::vector<std::string> AttributeValues(const std::vector<XmlNode>& nodes, std::string_view name) {
    std::vector<std::string> values;
    for (const XmlNode& node : nodes) values.push_back(node.RequiredAttribute(name));
    return values;
}

// The message of the XmlError that `action` throws.
template <class Action>
std::string ErrorOf(Action action) {
    // Only XmlError is caught, so any other exception propagates. If action returns normally, the
    // code falls through to ADD_FAILURE and returns an empty string, so a comparison against the
    // expected message fails as well.
    try {
        action();
    } catch (const XmlError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no XmlError";
    return {};
}

// Names match case-sensitively, so «перечень» is left out, and the starting node is never among
// its own descendants even when it has the same name. The order is document order, with a parent
// before its children: 1, then 2 inside x, then 3 inside 2, then 4.
TEST(XmlNode, DescendantsInDocumentOrderWithoutTheNodeItself) {
    XmlDocument doc = Parse(
        "<Перечень n='root'>"
        "<Перечень n='1'/>"
        "<x><Перечень n='2'><Перечень n='3'/></Перечень></x>"
        "<перечень n='other case'/>"
        "<Перечень n='4'/>"
        "</Перечень>");
    XmlNode root = doc.Root();
    EXPECT_EQ(root.Name(), "Перечень");
    EXPECT_EQ(AttributeValues(root.Descendants("Перечень"), "n"),
              (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(root.CountDescendants("Перечень"), 4u);
    EXPECT_EQ(root.FirstDescendant("Перечень").RequiredAttribute("n"), "1");
    // A name that is absent gives empty or null answers rather than throwing, because the node
    // being queried is itself present.
    EXPECT_TRUE(root.Descendants("нет").empty());
    EXPECT_EQ(root.CountDescendants("нет"), 0u);
    EXPECT_TRUE(root.FirstDescendant("нет").IsNull());
    // Below a node that is not the root the search is the same.
    XmlNode x = root.Child("x");
    EXPECT_EQ(AttributeValues(x.Descendants("Перечень"), "n"),
              (std::vector<std::string>{"2", "3"}));
}

TEST(XmlNode, ChildrenAreOnlyTheDirectOnes) {
    // The nested b under c, the comment whose text is b, the processing instruction whose target
    // is b and the element bb must all stay out of Children("b").
    XmlDocument doc =
        Parse("<a><b n='1'/><c><b n='nested'/></c><!-- b --><b n='2'/><?b x?><bb n='no'/></a>");
    XmlNode a = doc.Root();
    EXPECT_EQ(AttributeValues(a.Children("b"), "n"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(a.Child("b").RequiredAttribute("n"), "1");
    EXPECT_TRUE(a.HasChild("c"));
    EXPECT_FALSE(a.HasChild("bb2"));
    // Child on the null node returned for c/c is not called here, only IsNull, so nothing throws.
    EXPECT_TRUE(a.Child("c").Child("c").IsNull());
    EXPECT_TRUE(a.Children("d").empty());
    // Walking them one after another meets the same ones.
    std::vector<std::string> walked;
    // A node converts to true while it is not null, which ends the loop. Attribute gives an
    // optional that is dereferenced here because every b carries n. NextSibling("b") skips c, the
    // comment, the instruction and bb.
    for (XmlNode b = a.Child("b"); b; b = b.NextSibling("b")) walked.push_back(*b.Attribute("n"));
    EXPECT_EQ(walked, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(a.Child("c").NextSibling("c").IsNull());

    // Several names in one walk: the same nodes as Child, a missing node that
    // names what was asked for, the same node for a name asked twice.
    XmlDocument mixed = Parse("<a><?c x?><b n='1'/><c n='2'/><b n='3'/><c n='4'/>tail</a>");
    // One node comes back per requested name, in the order asked. The leading instruction named c
    // is skipped, so c is the element with n=2. The missing d comes back as a null node that still
    // remembers «d». The repeated b gives the first b again, and the trailing text is ignored.
    const auto [b, c, d, again] = mixed.Root().FirstChildren({"b", "c", "d", "b"});
    EXPECT_EQ(b.RequiredAttribute("n"), "1");
    EXPECT_EQ(c.RequiredAttribute("n"), "2");
    EXPECT_EQ(ErrorOf([&] { d.Text(); }), "нет элемента «d»");
    EXPECT_EQ(again.RequiredAttribute("n"), "1");
    XmlDocument held = Parse("<a>текст<b/></a>");
    // The first child node of held's root is the text «текст». Asking a text node for children
    // yields a null node and does not throw, because the text node itself is not null.
    const auto [none] = held.Root().FirstChildNode().FirstChildren({"b"});
    EXPECT_TRUE(none.IsNull());
}

TEST(XmlNode, ChildNodesKeepCommentsAndInstructionsButNotBlankText) {
    // Whitespace-only text between the children is dropped, while the comment, the element, the
    // instruction and the non-blank text are kept: four nodes in all. Text trims the last one to
    // «text», and a comment has an empty Name.
    XmlDocument doc = Parse(
        "<Перечень Тип='ИСХОДНЫЙ'>\n  <!-- note -->\n  <Предприятие РегНомер='1'/>\n"
        "  <?pi data?>\n  text\n</Перечень>");
    XmlNode list = doc.Root();
    std::vector<XmlNode> nodes = list.ChildNodes();
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].Raw().type(), pugi::node_comment);
    EXPECT_EQ(nodes[1].Name(), "Предприятие");
    EXPECT_EQ(nodes[2].Raw().type(), pugi::node_pi);
    EXPECT_EQ(nodes[3].Raw().type(), pugi::node_pcdata);
    EXPECT_EQ(nodes[3].Text(), "text");
    EXPECT_EQ(nodes[0].Name(), "");

    // A comment placed first is the first child node, and it has no attributes.
    XmlNode first = list.FirstChildNode();
    EXPECT_EQ(first.Raw().type(), pugi::node_comment);
    // Attribute on a non-element gives nullopt and is no error, while RequiredAttribute still
    // throws.
    EXPECT_EQ(first.Attribute("РегНомер"), std::nullopt);
    EXPECT_THROW(first.RequiredAttribute("РегНомер"), XmlError);

    XmlDocument plain = Parse("<Перечень>\n\t<Предприятие РегНомер=' 1-2 '/></Перечень>");
    // The leading newline and tab text is no node, so the element is the first child node, and its
    // attribute comes back trimmed: « 1-2 » becomes «1-2».
    EXPECT_EQ(plain.Root().FirstChildNode().RequiredAttribute("РегНомер"), "1-2");

    XmlDocument empty = Parse("<Перечень> </Перечень>");
    EXPECT_TRUE(empty.Root().FirstChildNode().IsNull());
    // The null first child of a whitespace-only element throws on any further query.
    EXPECT_THROW(empty.Root().FirstChildNode().RequiredAttribute("РегНомер"), XmlError);
}

// Text that is only white space once its character references are decoded is
// no node, like plain white space: it does not become the first child node of
// "Перечень", nor a node between comments inside a value. CDATA stays a node.
TEST(XmlNode, TextBlankOnlyOnceDecodedIsNoNode) {
    // Worked through: &#32; before the element is dropped, and so is the run &#9;&#10;&#13;&#x20;
    // followed by a space. The comment stays, and both CDATA sections stay even though one holds a
    // single space and the other is empty. The last text decodes to « x »; it is not blank, so it
    // stays, and its raw value is left untrimmed. That gives five nodes.
    XmlDocument list = Parse(
        "<Перечень>&#32;<Предприятие РегНомер='1'/>&#9;&#10;&#13;&#x20; <!-- c -->"
        "<![CDATA[ ]]><![CDATA[]]>&#32;x&#32;</Перечень>");
    XmlNode root = list.Root();
    EXPECT_EQ(root.FirstChildNode().Name(), "Предприятие");
    std::vector<XmlNode> nodes = root.ChildNodes();
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[1].Raw().type(), pugi::node_comment);
    EXPECT_EQ(nodes[2].Raw().type(), pugi::node_cdata);
    EXPECT_EQ(nodes[3].Raw().type(), pugi::node_cdata);
    EXPECT_EQ(nodes[4].Raw().type(), pugi::node_pcdata);
    EXPECT_EQ(std::string(nodes[4].Raw().value()), " x ");

    // The decoded space between the two empty comments is no node, so ChildNodes holds «ИВА», two
    // comments and «НОВ», and the joined text has no space in it.
    XmlDocument name = Parse("<Фамилия>ИВА<!---->&#32;<!---->НОВ</Фамилия>");
    EXPECT_EQ(name.Root().Text(), "ИВАНОВ");
    EXPECT_EQ(name.Root().ChildNodes().size(), 4u);

    XmlDocument blank = Parse("<a>&#32;&#10;</a>");
    EXPECT_TRUE(blank.Root().FirstChildNode().IsNull());
    EXPECT_EQ(blank.Root().Text(), "");
}

// Trimming applies once, to the joined text, and only to XML white space. For «<a> x <b> y </b>
// </a>» the pieces « x », « y » and « » join to « x  y  » and trim to «x  y». Trimming each piece
// would have given «xy». Inner runs of spaces are kept, and the no-break space is not trimmed.
TEST(XmlNode, TextJoinsTextAndCdataOfAllDescendantsTrimmed) {
    struct Case {
        const char* xml;
        const char* text;
    };
    const Case cases[] = {
        {"<a>  Иванов  </a>", "Иванов"},
        {"<a>\r\n\t Иван  Петрович \t\r\n</a>", "Иван  Петрович"},
        {"<a>x<b>y</b><c><d>z</d></c></a>", "xyz"},
        {"<a> x <b> y </b> </a>", "x  y"},
        {"<a><![CDATA[ <не разметка> ]]></a>", "<не разметка>"},
        {"<a>1<![CDATA[2]]>3</a>", "123"},
        {"<a><b>x</b><c>&#32;</c><d>y</d></a>", "xy"},
        {"<a>x<!-- comment -->y<?pi z?></a>", "xy"},
        {"<a>&lt;&amp;&#1046;</a>", "<&Ж"},
        {"<a/>", ""},
        {"<a>   </a>", ""},
        {"<a>\xC2\xA0x\xC2\xA0</a>", "\xC2\xA0x\xC2\xA0"},  // no-break space is not XML space
    };
    for (const Case& c : cases) {
        XmlDocument doc = Parse(c.xml);
        EXPECT_EQ(doc.Root().Text(), c.text) << c.xml;
    }
}

// Text that comes first in an element is a child node like any other text:
// nothing below it, no attributes, its element above it.
TEST(XmlNode, TextComingFirstIsAChildNodeLikeAnyOther) {
    XmlDocument doc =
        Parse("<Перечень>текст<Предприятие РегНомер='1'><Работник/></Предприятие>ещё</Перечень>");
    XmlNode list = doc.Root();
    // Queries on a text node that is not null answer empty, null or zero rather than throwing,
    // except RequiredAttribute. NextSibling still reaches the element that follows it.
    XmlNode text = list.FirstChildNode();
    ASSERT_FALSE(text.IsNull());
    EXPECT_FALSE(text.IsElement());
    EXPECT_EQ(text.Name(), "");
    EXPECT_EQ(text.Text(), "текст");
    EXPECT_EQ(text.Attribute("РегНомер"), std::nullopt);
    EXPECT_EQ(ErrorOf([&] { text.RequiredAttribute("РегНомер"); }), "нет атрибута «РегНомер»");
    EXPECT_TRUE(text.Children("Предприятие").empty());
    EXPECT_TRUE(text.Child("Предприятие").IsNull());
    EXPECT_EQ(text.NextSibling("Предприятие").RequiredAttribute("РегНомер"), "1");
    EXPECT_TRUE(text.Descendants("Работник").empty());
    EXPECT_EQ(text.CountDescendants("Работник"), 0u);
    EXPECT_TRUE(text.FirstDescendant("Работник").IsNull());
    EXPECT_TRUE(text.ChildNodes().empty());
    EXPECT_TRUE(text.FirstChildNode().IsNull());
    EXPECT_TRUE(text.HasAncestor("Перечень"));

    std::vector<XmlNode> nodes = list.ChildNodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].Text(), "текст");
    EXPECT_EQ(nodes[1].Name(), "Предприятие");
    EXPECT_EQ(nodes[2].Text(), "ещё");
    // The element's text joins its two text children; Предприятие and Работник contribute nothing.
    EXPECT_EQ(list.Text(), "текстещё");
    EXPECT_EQ(list.Child("Предприятие").RequiredAttribute("РегНомер"), "1");
    EXPECT_EQ(list.Descendants("Работник").size(), 1u);
}

TEST(XmlNode, AttributesAreTrimmedAndOptional) {
    // Values are trimmed only at their ends; an empty value is present as "" and differs from
    // nullopt; names are case-sensitive, so «тип» is missing.
    XmlDocument doc = Parse("<a Тип=' ИСХОДНЫЙ ' Пусто='' Внутри='a  b'/>");
    XmlNode a = doc.Root();
    EXPECT_EQ(a.Attribute("Тип"), "ИСХОДНЫЙ");
    EXPECT_EQ(a.Attribute("Пусто"), "");
    EXPECT_EQ(a.Attribute("Внутри"), "a  b");
    EXPECT_EQ(a.Attribute("тип"), std::nullopt);
    EXPECT_EQ(a.RequiredAttribute("Тип"), "ИСХОДНЫЙ");
    EXPECT_NE(ErrorOf([&] { a.RequiredAttribute("РегНомер"); }).find("«РегНомер»"),
              std::string::npos);
    // Several in one walk, in the order asked for, whatever their order in
    // the element.
    const auto [inside, missing, type, again] = a.Attributes({"Внутри", "Тип2", "Тип", "Внутри"});
    EXPECT_EQ(inside, "a  b");
    EXPECT_EQ(missing, std::nullopt);
    EXPECT_EQ(type, "ИСХОДНЫЙ");
    EXPECT_EQ(again, "a  b");
}

// On a null node, IsNull and IsElement answer without throwing, while every other query, Name
// included, throws XmlError with the element name that produced the null. A null node from
// FirstDescendant carries the descendant's name in the same way.
TEST(XmlNode, EveryQueryOnAMissingNodeNamesIt) {
    XmlDocument doc = Parse("<a><b/></a>");
    XmlNode missing = doc.Root().Child("НомерПачки");
    ASSERT_TRUE(missing.IsNull());
    EXPECT_FALSE(missing.IsElement());
    const std::string expected = "нет элемента «НомерПачки»";
    EXPECT_EQ(ErrorOf([&] { missing.Text(); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.Child("x"); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.Children("x"); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.NextSibling("x"); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.FirstChildren({"x", "y"}); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.Attributes({"x", "y"}); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.Descendants("x"); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.CountDescendants("x"); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.FirstDescendant("x"); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.ChildNodes(); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.FirstChildNode(); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.Attribute("x"); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.RequiredAttribute("x"); }), expected);
    EXPECT_EQ(ErrorOf([&] { missing.Name(); }), expected);
    EXPECT_EQ(ErrorOf([&] { doc.Root().FirstDescendant("ФИО").Text(); }), "нет элемента «ФИО»");
}

TEST(XmlNode, DeepNestingDoesNotExhaustTheStack) {
    // The depth of 200000 is far beyond what one stack frame per level could hold. The root is one
    // of the a elements, and since a node is never its own descendant, 199999 remain.
    constexpr int kDepth = 200000;
    std::string xml;
    for (int i = 0; i < kDepth; ++i) xml += "<a>";
    xml += "<b> x </b>";
    for (int i = 0; i < kDepth; ++i) xml += "</a>";
    XmlDocument doc = Parse(xml);
    XmlNode root = doc.Root();
    EXPECT_EQ(root.CountDescendants("a"), static_cast<std::size_t>(kDepth - 1));
    EXPECT_EQ(root.Descendants("b").size(), 1u);
    EXPECT_EQ(root.FirstDescendant("b").Text(), "x");
    EXPECT_EQ(root.Text(), "x");

    // Taking such a node out of its document frees its nodes without recursion.
    doc.Remove(root.Child("a"));
    EXPECT_EQ(root.CountDescendants("a"), 0u);
    EXPECT_FALSE(root.FirstChildNode());
}

// Taking out a long run of elements one after another hands the memory of
// their text back; the text of every node left stays whole: before the run,
// right after it, and among elements taken out with others left between them.
TEST(XmlDocument, TakingNodesOutKeepsTheTextOfTheRest) {
    // The first 2000 workers are removed in a row. After that, odd indices 2001, 2003 up to 2999
    // are removed. That leaves the even indices 2000 up to 2998: (3000 − 2000) / 2 = 500
    // survivors.
    constexpr int kWorkers = 3000;
    constexpr int kRun = 2000;
    // The last of the run is long: the document is large enough for its text
    // to be handed back, and it is, up to the page where the next element
    // starts.
    const auto surnameLength = [](int i) {
        // Index 1999, the last of the run, gets 5 << 20 = 5242880 characters; every other worker
        // gets i % 97 characters, which varies the lengths.
        return static_cast<std::size_t>(i == kRun - 1 ? 5 << 20 : i % 97);
    };
    std::string xml = "<Перечень Тип='ИСХОДНЫЙ'>начало<Первый n='первый'>один</Первый>";
    for (int i = 0; i < kWorkers; ++i) {
        const std::string n = std::to_string(i);
        xml += "<Работник n='" + n + "' Фамилия='" + std::string(surnameLength(i), 'x') +
               "'><Профессия>Формовщик " + n + "</Профессия></Работник>\n";
    }
    xml += "<Последний n='последний'>конец</Последний></Перечень>";
    XmlDocument doc = Parse(xml);
    // True for this large document and false for a two-element one; the test takes no further
    // position on the threshold.
    EXPECT_TRUE(doc.WorthTakingApart());
    EXPECT_FALSE(Parse("<Перечень><Работник/></Перечень>").WorthTakingApart());
    // Handles are taken before any removal; the handles to workers that are not removed must stay
    // valid after their neighbours go.
    const std::vector<XmlNode> workers = doc.Root().Children("Работник");
    ASSERT_EQ(workers.size(), static_cast<std::size_t>(kWorkers));
    for (int i = 0; i < kRun; ++i) doc.Remove(workers[static_cast<std::size_t>(i)]);
    for (int i = kRun + 1; i < kWorkers; i += 2) doc.Remove(workers[static_cast<std::size_t>(i)]);

    XmlNode root = doc.Root();
    EXPECT_EQ(root.RequiredAttribute("Тип"), "ИСХОДНЫЙ");
    EXPECT_EQ(root.FirstChildNode().Text(), "начало");
    EXPECT_EQ(root.Child("Первый").RequiredAttribute("n"), "первый");
    EXPECT_EQ(root.Child("Первый").Text(), "один");
    const std::vector<XmlNode> left = root.Children("Работник");
    ASSERT_EQ(left.size(), static_cast<std::size_t>((kWorkers - kRun) / 2));
    for (std::size_t k = 0; k < left.size(); ++k) {
        const int i = kRun + 2 * static_cast<int>(k);
        EXPECT_EQ(left[k].RequiredAttribute("n"), std::to_string(i));
        // The first survivor, 2000, sits right after the long surname and must keep 2000 % 97 = 60
        // characters.
        EXPECT_EQ(left[k].RequiredAttribute("Фамилия").size(), surnameLength(i));
        EXPECT_EQ(left[k].Child("Профессия").Text(), "Формовщик " + std::to_string(i));
    }
    EXPECT_EQ(root.Child("Последний").RequiredAttribute("n"), "последний");
    EXPECT_EQ(root.Child("Последний").Text(), "конец");
}

// The same document in every encoding a file may come in gives the same texts.
TEST(XmlDocument, EncodingsGiveTheSameTexts) {
    const std::string body =
        "<ФайлПФР><Пачка РегНомер=\"063-011-000001\">"
        "<НаименованиеОрганизации>ООО «Ёлка» №1</НаименованиеОрганизации>"
        "<ТипСведений>ИСХОДНАЯ</ТипСведений></Пачка></ФайлПФР>";
    auto declared = [&](const std::string& encoding) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\r\n" + body;
    };
    // A minimal UTF-8 to UTF-16LE converter for one-, two- and three-byte sequences, which covers
    // every character in body. Ж is D0 96: ((0xD0 & 0x1F) << 6) | (0x96 & 0x3F) = 0x416, written
    // low byte first after the FF FE mark as 16 04.
    auto utf16le = [](std::string_view utf8) {
        std::u16string wide;
        for (std::size_t i = 0; i < utf8.size();) {
            unsigned char c = static_cast<unsigned char>(utf8[i]);
            char32_t cp;
            if (c < 0x80) {
                cp = c, i += 1;
            } else if (c < 0xE0) {
                cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F), i += 2;
            } else {
                cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F),
                i += 3;
            }
            wide.push_back(static_cast<char16_t>(cp));
        }
        std::string bytes = "\xFF\xFE";
        for (char16_t u : wide) {
            bytes.push_back(static_cast<char>(u & 0xFF));
            bytes.push_back(static_cast<char>(u >> 8));
        }
        return bytes;
    };
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Covers a missing declaration taken as UTF-8, encoding names in any letter case, the cp1251
    // name in single quotes, UTF-16 with a mark, and a UTF-8 mark taking precedence over a
    // windows-1251 declaration.
    const std::vector<Case> cases = {
        {"no declaration", body},
        {"UTF-8 declared", declared("UTF-8")},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + declared("utf-8")},
        {"windows-1251", test::ToWindows1251(declared("windows-1251"))},
        {"WINDOWS-1251", test::ToWindows1251(declared("WINDOWS-1251"))},
        {"cp1251 in single quotes",
         test::ToWindows1251("<?xml version='1.0' encoding='cp1251' ?>" + body)},
        {"UTF-16LE with BOM", utf16le(declared("UTF-16"))},
        {"BOM wins over the declaration", "\xEF\xBB\xBF" + declared("windows-1251")},
    };
    TempDir dir;
    int n = 0;
    // Every case goes through a real file and LoadXmlDocument, so reading and decoding are both
    // exercised.
    for (const Case& c : cases) {
        const auto path = dir.Path() / ("f" + std::to_string(n++) + ".xml");
        WriteFile(path, c.bytes);
        XmlDocument doc = LoadXmlDocument(path);
        ASSERT_TRUE(doc.Loaded()) << c.label << ": " << doc.LoadError();
        XmlNode root = doc.Root();
        EXPECT_EQ(root.Name(), "ФайлПФР") << c.label;
        EXPECT_EQ(root.FirstDescendant("НаименованиеОрганизации").Text(), "ООО «Ёлка» №1")
            << c.label;
        EXPECT_EQ(root.Child("Пачка").RequiredAttribute("РегНомер"), "063-011-000001") << c.label;
        EXPECT_EQ(root.FirstDescendant("ТипСведений").Text(), "ИСХОДНАЯ") << c.label;
    }
}

TEST(XmlDocument, RefusedDocumentsDoNotLoad) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Any DOCTYPE is refused, with or without entity declarations. Windows-1251 bytes without a
    // declaration are read as UTF-8, where they are invalid. Encoding names must name a known
    // encoding as a whole, with no options after a comma.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", "<a><b>text</b"},
        {"mismatched end tag", "<a><b></a></b>"},
        {"two roots", "<a/><b/>"},
        {"text only", "just text"},
        {"doctype", "<!DOCTYPE a><a/>"},
        {"entity declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xxxxxxxx\">"
         "<!ENTITY y \"&x;&x;&x;&x;\">]><a>&y;</a>"},
        {"external entity", "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>"},
        {"windows-1251 bytes without a declaration", test::ToWindows1251("<a>Иванов</a>")},
        {"overlong UTF-8", "<a>\xC0\xAF</a>"},
        {"UTF-8 surrogate", "<a>\xED\xA0\x80</a>"},
        {"NUL byte", std::string("<a>x\0</a>", 9)},
        {"byte outside the declared encoding",
         "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>\xC6</a>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><a/>"},
        {"empty encoding name", "<?xml version=\"1.0\" encoding=\"\"?><a/>"},
        {"converter options in the name",
         "<?xml version=\"1.0\" encoding=\"UTF-16,swaplfnl\"?><a/>"},
    };
    // Refusal must be complete: not loaded, a non-empty message, a null root, and XmlError on
    // querying that root.
    for (const Case& c : cases) {
        XmlDocument doc = ParseXmlBytes(c.bytes);
        EXPECT_FALSE(doc.Loaded()) << c.label;
        EXPECT_FALSE(doc.LoadError().empty()) << c.label;
        EXPECT_TRUE(doc.Root().IsNull()) << c.label;
        EXPECT_THROW(doc.Root().Descendants("a"), XmlError) << c.label;
    }
    EXPECT_NE(ParseXmlBytes("<!DOCTYPE a><a/>").LoadError().find("DOCTYPE"), std::string::npos);
}

TEST(XmlDocument, FilesThatCannotBeReadDoNotLoad) {
    TempDir dir;
    // A directory, a missing file and a file cut off mid-element must all come back as unloaded
    // documents rather than exceptions.
    std::filesystem::create_directory(dir.Path() / "x.xml");
    WriteFile(dir.Path() / "cut.xml", "<?xml version=\"1.0\"?><a><b>1</b><b>2");
    WriteFile(dir.Path() / "good.xml", "<a><b>1</b></a>");
    for (const char* name : {"x.xml", "missing.xml", "cut.xml"}) {
        XmlDocument doc = LoadXmlDocument(dir.Path() / name);
        EXPECT_FALSE(doc.Loaded()) << name;
        EXPECT_FALSE(doc.LoadError().empty()) << name;
        EXPECT_THROW(doc.Root().Text(), XmlError) << name;
    }
#if defined(__unix__)
    // A named pipe is refused rather than read (reading it would wait forever).
    ASSERT_EQ(mkfifo((dir.Path() / "pipe.xml").c_str(), 0600), 0);
    EXPECT_FALSE(LoadXmlDocument(dir.Path() / "pipe.xml").Loaded());
#endif
    // A successful load leaves LoadError empty.
    XmlDocument good = LoadXmlDocument(dir.Path() / "good.xml");
    EXPECT_TRUE(good.Loaded());
    EXPECT_TRUE(good.LoadError().empty());
    EXPECT_EQ(good.Root().Text(), "1");
}

// DecodeXmlBytes returns UTF-8 text, or nullopt on any decoding failure. A byte order mark is
// removed, and an XML declaration is kept as it stands even when the bytes were converted. For
// UTF-16BE, FE FF is followed by 00 3C, 04 16 and 00 3E, giving «<Ж>». The little-endian pair 00
// D8 is U+D800, a high surrogate with no partner, so decoding fails.
TEST(XmlDocument, DecodeXmlBytes) {
    struct Case {
        const char* label;
        std::string bytes;
        std::optional<std::string> decoded;
    };
    const std::vector<Case> cases = {
        {"plain UTF-8", "<a>Ж</a>", "<a>Ж</a>"},
        {"UTF-8 BOM removed", "\xEF\xBB\xBF<a/>", "<a/>"},
        {"windows-1251", "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><a>\xC6\xA8</a>",
         "<?xml version=\"1.0\" encoding=\"Windows-1251\"?><a>ЖЁ</a>"},
        {"UTF-16BE BOM", std::string("\xFE\xFF\x00<\x04\x16\x00>", 8), "<Ж>"},
        {"UTF-16LE unpaired surrogate", std::string("\xFF\xFE\x00\xD8<\x00", 6), std::nullopt},
        {"invalid UTF-8", "<a>\xFF</a>", std::nullopt},
        {"truncated UTF-8 sequence", "<a>\xD0", std::nullopt},
        {"unknown encoding", "<?xml version='1.0' encoding='koi-9'?><a/>", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeXmlBytes(c.bytes), c.decoded) << c.label;
}

// The edges of strict UTF-8, each inside an otherwise valid text. U+FFFF is
// valid UTF-8 but no XML character: it decodes, and the document does not load.
TEST(XmlDocument, Utf8Validation) {
    struct Case {
        const char* bytes;
        bool valid;
        bool xmlChar = true;
    };
    // Boundaries of strict UTF-8. C1 BF and E0 9F BF are overlong forms and are refused, while C2
    // 80 and E0 A0 80 are the smallest valid two- and three-byte forms. ED 9F BF is U+D7FF and is
    // accepted, while ED A0 80 is a surrogate and is refused. F4 8F BF BF is U+10FFFF and is
    // accepted; anything above it, or any lead byte F5 or higher, is refused. Truncated and broken
    // continuations fail.
    const Case cases[] = {
        {"\x7F", true},
        {"\x80", false},
        {"\xC1\xBF", false},
        {"\xC2\x80", true},
        {"\xDF\xBF", true},
        {"\xC2", false},
        {"\xC2\xC2", false},
        {"\xE0\x9F\xBF", false},
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},
        {"\xED\xA0\x80", false},
        {"\xEF\xBF\xBD", true},
        {"\xEF\xBF\xBF", true, false},
        {"\xEF\xBF", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
    };
    for (const Case& c : cases) {
        // The fixed prefix is valid UTF-8, so any failure comes only from the bytes of the case.
        const std::string text = std::string("<a>абвгдеёжзийклмн") + c.bytes + "</a>";
        EXPECT_EQ(DecodeXmlBytes(text).has_value(), c.valid) << text;
        // Loading needs both valid UTF-8 and decoded characters that XML allows, which is why EF
        // BF BF decodes but does not load.
        EXPECT_EQ(ParseXmlBytes(text).Loaded(), c.valid && c.xmlChar) << text;
    }
}

}  // namespace
}  // namespace veltran
