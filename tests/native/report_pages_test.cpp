// The window-free readers of the spy report, of the game's unit pages and of
// the update site's version page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "battle/datatable.h"
#include "rtl/errors.h"
#include "rtl/http.h"
#include "rtl/textfile.h"
#include "windows/core/rapidfirepage.h"
#include "windows/core/spyreport.h"
#include "windows/core/updatepage.h"
#include "windows/core/websites.h"

using spy::Step;

namespace {

std::string DataPath(const std::string& name) {
    const char* dir = std::getenv("NORVIX_SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/data/" + name;
}

// Steps as "kind:index=text" for readable comparisons.
std::vector<std::string> Show(const std::vector<Step>& steps) {
    static const char* const kinds[] = {"unit", "acid", "research", "bad", "allied", "own", "nofile"};
    std::vector<std::string> out;
    for (const Step& s : steps) out.push_back(std::string(kinds[s.kind]) + ":" + std::to_string(s.index) + "=" + s.text);
    return out;
}

const std::vector<spy::ReportUnit> kUnits = {
    {"Крейсер", false},      {"Линейный крейсер", false}, {"Ракетная установка", false},
    {"Бункер", true},        {"Кислотный бассейн", true}, {"", false}};
const std::vector<std::string> kTechs = {"Оружейная технология", "Технология брони", "Щитовая технология",
                                         "Оружие роя"};

const std::vector<std::string> kHeading = {"Шпионский доклад", "Планета Тест [1:2:3]", "Металл 100", ""};

std::vector<std::string> Report(std::initializer_list<const char*> body) {
    std::vector<std::string> lines = kHeading;
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

}  // namespace

TEST(SpyReport, AFullReportFillsEverySectionInOrder) {
    const auto lines = Report({"Крейсер 12", "Линейный крейсер 3", "Обороняющий флот", "Крейсер 40", "Оборона",
                               "Ракетная установка 100", "Постройки", "Бункер 2", "Кислотный бассейн 5",
                               "Исследования", "Оружейная технология 10", "Технология брони 7", "Оружие роя 4"});
    EXPECT_EQ(Show(spy::ReadReport(lines, kUnits, &kTechs)),
              (std::vector<std::string>{"unit:0=12", "unit:1=3", "allied:0=", "unit:0=40", "own:0=", "unit:2=100", "unit:3=2", "acid:0=5",
                                        "unit:4=5", "research:0=10", "research:1=7", "research:3=4"}));
}

TEST(SpyReport, TheFirstNameInTableOrderWinsAndCountsStayWithin65535) {
    // "Крейсер" comes before "Линейный крейсер" and the report writes it in
    // small letters inside the longer name; a capital one takes the line.
    const std::vector<spy::ReportUnit> units = {{"крейсер", false}, {"Линейный крейсер", false}};
    EXPECT_EQ(Show(spy::ReadReport(Report({"Линейный крейсер 3", "крейсер 65535", "крейсер 65536", "крейсер -1",
                                           "крейсер", "Неизвестный 5"}),
                                   units, &kTechs)),
              (std::vector<std::string>{"bad:0=Линейный крейсер 3", "unit:0=65535", "bad:0=крейсер 65536",
                                        "bad:0=крейсер -1", "bad:0=крейсер"}));
    const std::vector<spy::ReportUnit> longFirst = {{"Линейный крейсер", false}, {"крейсер", false}};
    EXPECT_EQ(Show(spy::ReadReport(Report({"Линейный крейсер 3"}), longFirst, &kTechs)),
              (std::vector<std::string>{"unit:0=3"}));
}

TEST(SpyReport, AnEmptyLineEndsItsSectionAndEveryLaterOne) {
    EXPECT_EQ(Show(spy::ReadReport(Report({"Крейсер 1", "", "Оборона", "Ракетная установка 9", "Постройки",
                                           "Бункер 1", "Исследования", "Оружие роя 2"}),
                                   kUnits, &kTechs)),
              (std::vector<std::string>{"unit:0=1"}));
    // Defence without buildings or research: the defence section runs to the end.
    EXPECT_EQ(Show(spy::ReadReport(Report({"Оборона", "Ракетная установка 9", "Бункер 1"}), kUnits, &kTechs)),
              (std::vector<std::string>{"unit:2=9", "unit:3=1"}));
    // Without the technology names the research section reports it once and stops.
    EXPECT_EQ(Show(spy::ReadReport(Report({"Оборона", "Постройки", "Исследования", "Оружие роя 2"}), kUnits, nullptr)),
              (std::vector<std::string>{"nofile:0="}));
    // Buildings take only building rows; a line of a ship's name is passed over there.
    // (Every section but the fleet starts only at the marker line of the one before.)
    EXPECT_EQ(Show(spy::ReadReport(Report({"Оборона", "Постройки", "Крейсер 4", "Бункер 3"}), kUnits, &kTechs)),
              (std::vector<std::string>{"unit:3=3"}));
    // Without the technology names a report that has no research is read whole, and no more is said.
    EXPECT_EQ(Show(spy::ReadReport(Report({"Оборона", "Ракетная установка 9", "Постройки", "Бункер 1"}), kUnits,
                                   nullptr)),
              (std::vector<std::string>{"unit:2=9", "unit:3=1"}));
    // The allied fleet runs to "Оборона" alone: a buildings line before it is one of its lines.
    EXPECT_EQ(Show(spy::ReadReport(Report({"Обороняющий флот", "Крейсер 40", "Постройки", "Бункер 3"}), kUnits,
                                   &kTechs)),
              (std::vector<std::string>{"allied:0=", "unit:0=40", "unit:3=3", "own:0="}));
    // The acid pool's separator need not be a blank.
    EXPECT_EQ(Show(spy::ReadReport(Report({"Оборона", "Постройки", "Кислотный бассейн:5"}), kUnits, &kTechs)),
              (std::vector<std::string>{"acid:0=5", "unit:4=5"}));
    // A report shorter than its heading gives nothing.
    EXPECT_TRUE(spy::ReadReport({"a", "b"}, kUnits, &kTechs).empty());
}

TEST(SpyReport, BlanksAroundACountAreNoPartOfIt) {
    // As reports copied from a page come: a colon after the name, a blank or a
    // no-break space at the end of the line.
    EXPECT_EQ(Show(spy::ReadReport(Report({"Крейсер: 120", "Линейный крейсер +03 ", "Ракетная установка\t7\xA0",
                                           "Крейсер :  ", "Крейсер 1 2"}),
                                   kUnits, &kTechs)),
              (std::vector<std::string>{"unit:0=120", "unit:1=3", "unit:2=7", "bad:0=Крейсер :  ",
                                        "bad:0=Крейсер 1 2"}));
    // Blanks of any kind before the name are left aside as those after the count.
    EXPECT_EQ(Show(spy::ReadReport(Report({"  Крейсер 5", "\t\tЛинейный крейсер 6", "\xA0 Ракетная установка 7\t",
                                           "Оборона", "Постройки", " \t Кислотный бассейн 4"}),
                                   kUnits, &kTechs)),
              (std::vector<std::string>{"unit:0=5", "unit:1=6", "unit:2=7", "acid:0=4", "unit:4=4"}));
}

TEST(SpyReport, HeadingsWithBlanksAroundThemStillEndTheirSections) {
    // As the headings come when copied from a page: a blank, a tab or a
    // no-break space after them. The acid pool and research must not be lost.
    const auto lines = Report({"Крейсер 12", "Обороняющий флот ", "Крейсер 40", "Оборона\t",
                               "Ракетная установка 100", "Постройки ", "Бункер 2", "Кислотный бассейн 5",
                               " Исследования\xA0", "Оружейная технология 10", "Оружие роя 4"});
    EXPECT_EQ(Show(spy::ReadReport(lines, kUnits, &kTechs)),
              (std::vector<std::string>{"unit:0=12", "allied:0=", "unit:0=40", "own:0=", "unit:2=100", "unit:3=2",
                                        "acid:0=5", "unit:4=5", "research:0=10", "research:3=4"}));
    // A line of blanks alone is no empty line: it ends nothing.
    EXPECT_EQ(Show(spy::ReadReport(Report({"Крейсер 1", " ", "Линейный крейсер 2"}), kUnits, &kTechs)),
              (std::vector<std::string>{"unit:0=1", "unit:1=2"}));
}

TEST(SpyReport, UnreadableLinesAreToldInOneMessage) {
    EXPECT_EQ(spy::UnreadableLinesMessage(spy::ReadReport(Report({"Крейсер 1"}), kUnits, &kTechs)), "");
    // One line is told as it always was.
    EXPECT_EQ(spy::UnreadableLinesMessage(spy::ReadReport(Report({"Крейсер 70000", "Крейсер 2"}), kUnits, &kTechs)),
              "Невозможно обработать строку: Крейсер 70000");
    std::vector<std::string> lines = Report({});
    lines.push_back("Крейсер " + std::string(200, '9'));
    for (int i = 1; i < 300; ++i) lines.push_back("Крейсер x" + std::to_string(i));
    const std::string text = spy::UnreadableLinesMessage(spy::ReadReport(lines, kUnits, &kTechs));
    EXPECT_EQ(text, "Невозможно обработать строк: 300.\nКоличество должно быть целым числом от 0 до 65535, эти строки "
                    "пропущены.\nПервые из них:\nКрейсер " +
                        std::string(72, '9') + "...\nКрейсер x1\nКрейсер x2\nКрейсер x3\nКрейсер x4\nи еще 295.");
    // Five lines are all shown; from the sixth on the rest is counted.
    lines = Report({"Крейсер a", "Крейсер b", "Крейсер c", "Крейсер d", "Крейсер e"});
    const std::string why = "\nКоличество должно быть целым числом от 0 до 65535, эти строки пропущены.\nПервые из "
                            "них:\nКрейсер a\nКрейсер b\nКрейсер c\nКрейсер d\nКрейсер e";
    EXPECT_EQ(spy::UnreadableLinesMessage(spy::ReadReport(lines, kUnits, &kTechs)), "Невозможно обработать строк: 5." + why);
    lines.push_back("Крейсер f");
    EXPECT_EQ(spy::UnreadableLinesMessage(spy::ReadReport(lines, kUnits, &kTechs)),
              "Невозможно обработать строк: 6." + why + "\nи еще 1.");
}

TEST(RapidFirePage, LettersWrittenAsReferencesBecomeTheProgramsText) {
    const online::LetterTables tables = online::ReadLetterTables(DataPath("Ansi.dat"), DataPath("unicode.dat"));
    ASSERT_EQ(tables.letters.size(), 66u);
    EXPECT_EQ(online::ConvertEntities("&#1057;&#1082;&#1086;&#1088;&#1086;&#1089;&#1090;&#1088;&#1077;&#1083;"
                                      "&nbsp;&#1025;&#1105;&nbsp",
                                      tables),
              "Скорострел Ёё ");
    EXPECT_THROW(online::ReadLetterTables(DataPath("missing.dat"), DataPath("unicode.dat")), rtl::EInOutError);
    // Lines longer than ten characters are cut to ten.
    const std::string longLines = ::testing::TempDir() + "norvix_letters.dat";
    rtl::WriteAllLines(longLines, {"&#10000000000;", "short"});
    const online::LetterTables cut = online::ReadLetterTables(longLines, longLines);
    EXPECT_EQ(cut.entities[0], "&#10000000");
    EXPECT_EQ(cut.entities[1], "short");
    std::remove(longLines.c_str());

    // Short tables (empty lines) and self-feeding pairs are passed over instead of looping.
    online::LetterTables odd{{"x", "a", "ab"}, {"", "aa", "b"}};
    EXPECT_EQ(online::ConvertEntities("aab", odd), "ab");  // only "aa" -> "a" is taken
    std::string text = "aaabb";
    online::ReplaceAll(text, "aab", "a");  // each replacement makes the next match with what came before
    EXPECT_EQ(text, "a");
}

TEST(RapidFirePage, TheBlockIsCutAtItsBreaksAndEndsAtTheDivOrThePage) {
    const std::vector<std::string> page = {"Скорострел (ignored on the first line)", "<h1>unit</h1>",
                                           "<td>Скорострел</td>", "<div>по a<br>по b<br>", "по c<br>tail</div>",
                                           "по d<br>"};
    online::RapidFireBlock block = online::FindRapidFireBlock(page, 201);
    EXPECT_TRUE(block.found);
    EXPECT_EQ(block.entries, (std::vector<std::string>{"<div>по a", "по b", "по c"}));
    // Late units (above row 400) have one more line between the marker and the block.
    EXPECT_EQ(online::FindRapidFireBlock(page, 400).entries, block.entries);
    EXPECT_TRUE(online::FindRapidFireBlock(page, 401).entries.empty());
    EXPECT_EQ(online::FindRapidFireBlock({"", "Скорострел", "", "<div>по x<br></div>"}, 401).entries,
              (std::vector<std::string>{"<div>по x"}));
    // A page that ends inside its block is not read: nothing of it is taken.
    const online::RapidFireBlock open =
        online::FindRapidFireBlock({"", "Скорострел", "<div>по x<br>", "по y<br>", "no end"}, 201);
    EXPECT_FALSE(open.read);
    EXPECT_TRUE(open.entries.empty());
    EXPECT_EQ(open.problem, "блок скорострела не закрыт: страница кончается внутри него");
    EXPECT_FALSE(online::FindRapidFireBlock({"<div>по x<br></div>"}, 201).found);
    EXPECT_TRUE(block.read);
}

// A block one line lower than the cut expects gives no entries: such a page
// is known as unread, never as a unit without rapid fire.
TEST(RapidFirePage, APageWithTheMarkerButNoBlockWhereExpectedIsUnread) {
    const std::vector<std::vector<std::string>> lower = {
        {"<html>", "<th>Скорострел</th>", "<p>&nbsp;</p>", "<div>по x<br>по y<br></div>"},
        {"<html>", "<th>Скорострел</th>", "<br>", "<div>по x<br></div>"},
        {"<html>", "<th>Скорострел</th>"},  // the page ends at the marker
    };
    for (const auto& page : lower) {
        const online::RapidFireBlock block = online::FindRapidFireBlock(page, 205);
        EXPECT_TRUE(block.found) << page[2 % page.size()];
        EXPECT_FALSE(block.read) << page[2 % page.size()];
    }
    // The same page read for a late unit (two lines down) is read.
    EXPECT_TRUE(online::FindRapidFireBlock(lower[0], 401).read);
    EXPECT_FALSE(online::FindRapidFireBlock({"<html>", "Скорострел", "<div>по x<br></div>"}, 401).read);
    // Every entry of the page after the marker must be read, one in each cut.
    auto link = [](int target) {
        return "по <a href=\"infos.php?gid=" + std::to_string(target) + "&notopnav=true\">x</a> <b>3</b>";
    };
    const std::string a = link(202), b = link(203);
    const std::vector<std::vector<std::string>> notWhole = {
        {"", "Скорострел", "<div class=\"rf\">", "<div>" + a + "<br></div>", "<div>" + b + "<br></div>", "</div>"},
        {"", "Скорострел", "<div>" + a + "<br>", "<div class=\"sep\"></div>", b + "<br>", "</div>"},
        {"", "Скорострел", "<div>" + a + "<br>", "по <a href=\"infos.php?gid=2"},  // cut inside an entry
        {"", "Скорострел", "<div>" + a + "<br>" + b + "</div>"},                   // after the last break
        {"", "Скорострел", "<div>" + a + " " + b + "<br></div>"},                  // two in one cut
        {"", "Скорострел " + a, "<div>" + b + "<br></div>"},
        {"", "Скорострел", "<div>" + a + "<br></div>", "по:\t<A  href=\"infos.php?gid=204\">y</a>"},
        {"", "Скорострел", "<div>" + a + "<br><!-- ", b + "<br></div>"},  // a comment to the page's end
    };
    for (const auto& page : notWhole) {
        const online::RapidFireBlock block = online::FindRapidFireBlock(page, 201);
        EXPECT_TRUE(block.found && !block.read && block.entries.empty()) << page[2];
    }
    EXPECT_EQ(online::FindRapidFireBlock(notWhole[0], 201).problem,
              "записей скорострела на странице после «Скорострел» 2, в прочитанном блоке 1");
    // Comments are no part of the page; entries sharing a line in divs of
    // their own and links that are no entries are read as they stand.
    const std::vector<std::vector<std::string>> whole = {
        {"", "Скорострел", "<div><!-- " + b + "<br></div> -->" + a + "<br>", "<!-- old:", b + "<br> -->", "</div><!-- footer",
         "<!-- " + b + " -->"},
        {"", "Скорострел", "<div><div>" + a + "<br></div><div>" + b + "<br></div></div>", "<a href=\"infos.php?gid=7\">"},
    };
    EXPECT_EQ(online::FindRapidFireBlock(whole[0], 201).entries, std::vector<std::string>{"<div>" + a});
    EXPECT_EQ(online::FindRapidFireBlock(whole[1], 201).entries,
              (std::vector<std::string>{"<div><div>" + a, "</div><div>" + b}));

    // An empty block is read: it has nothing in it.
    const online::RapidFireBlock empty = online::FindRapidFireBlock({"<html>", "Скорострел", "<div></div>"}, 201);
    EXPECT_TRUE(empty.read);
    EXPECT_TRUE(empty.entries.empty());

    battle::DataTable table;
    table.FillDefaults();
    for (int row : {201, 202, 600}) table.SetCell(battle::kColKind, row, "1");
    EXPECT_FALSE(online::HasRapidFire(table, 201));
    table.SetCell(30 + 600, 201, "7");  // beyond the walk's rows: no target of the comparison
    EXPECT_FALSE(online::HasRapidFire(table, 201));
    table.SetCell(30 + 202, 201, "3");
    EXPECT_TRUE(online::HasRapidFire(table, 201));
}

TEST(RapidFirePage, DifferencesAreLoggedAndQueuedAndBadEntriesAreToldWithoutStoppingTheUnit) {
    battle::DataTable table;
    table.FillDefaults();
    auto unit = [&](int row, const char* name) {
        table.SetCell(battle::kColKind, row, "1");
        table.SetCell(battle::kColName, row, name);
    };
    unit(201, "Крейсер");
    unit(202, "Линкор");
    unit(203, "Зонд");
    unit(210, "Турель");
    unit(500, "Дальний");  // the walk's last row
    table.SetCell(30 + 202, 201, "3");
    table.SetCell(30 + 203, 201, "5");
    table.SetCell(30 + 210, 201, "2");  // not on the page
    table.SetCell(30 + 500, 201, "9");
    auto entry = [](int target, const char* name, const char* value) {
        return std::string("по <a href=\"infos.php?gid=") + std::to_string(target) + "&notopnav=true\">" + name +
               "</a> <b>" + value + "</b>";
    };
    online::UnitComparison found;
    online::CompareRapidFire(table, 201, {"<div>" + entry(202, "Линкор", "3"), entry(203, "Разведчик", "6")},
                             found);
    // The target named otherwise on the page is compared by its row, and not taken for missing.
    EXPECT_EQ(found.log, (std::vector<std::string>{"Зонд-->Разведчик", "Крейсер по Зонд  5-->6",
                                                   "Крейсер по Турель  2--> 0", "Крейсер по Дальний  9--> 0"}));
    ASSERT_EQ(found.queue.size(), 3u);
    EXPECT_EQ(found.queue[0].target, 203);
    EXPECT_EQ(found.queue[0].value, "6");
    EXPECT_EQ(found.queue[1].row, 201);
    EXPECT_EQ(found.queue[1].target, 210);
    EXPECT_EQ(found.queue[1].value, "0");

    // An entry that cannot be read is told with the unit and its page, and the
    // entries after it are compared; its target is not taken for missing.
    online::UnitComparison partial;
    online::CompareRapidFire(table, 201, {entry(202, "Линкор", "много"), entry(203, "Зонд", "7")}, partial);
    EXPECT_EQ(partial.unread,
              std::vector<std::string>{"«Крейсер» (infos.php?gid=201&notopnav=true): 'много' не является целым числом"});
    EXPECT_EQ(partial.log, (std::vector<std::string>{"Крейсер по Зонд  5-->7", "Крейсер по Турель  2--> 0",
                                                     "Крейсер по Дальний  9--> 0"}));
    ASSERT_EQ(partial.queue.size(), 3u);
    EXPECT_EQ(partial.queue[0].target, 203);
    // When not even the target can be read, it may be any of them: none is taken for missing.
    online::UnitComparison unknown;
    online::CompareRapidFire(table, 201, {entry(601, "x", "1"), entry(203, "Зонд", "7")}, unknown);
    ASSERT_EQ(unknown.unread.size(), 1u);
    EXPECT_NE(unknown.unread[0].find("gid=601"), std::string::npos) << unknown.unread[0];
    EXPECT_EQ(unknown.log, std::vector<std::string>{"Крейсер по Зонд  5-->7"});
    EXPECT_EQ(unknown.queue.size(), 1u);
    // A page that names a target twice, or a row that holds no unit of the
    // walk, is not compared: nothing of it is logged or queued.
    unit(520, "Вне сверки");
    for (const auto& [entries, why] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{entry(203, "Зонд", "5"), entry(202, "Линкор", "1"), entry(203, "Зонд", "6")},
              "цель gid=203 названа на странице дважды"},
             {{entry(202, "Линкор", "3"), entry(300, "", "1")},
              "цель gid=300 не юнит сверки: в строке 300 базы нет юнита из строк 201..500"},
             {{entry(50, "x", "много")}, "цель gid=50 не юнит сверки: в строке 50 базы нет юнита из строк 201..500"},
             {{entry(520, "Вне сверки", "1")},
              "цель gid=520 не юнит сверки: в строке 520 базы нет юнита из строк 201..500"}}) {
        online::UnitComparison refused;
        online::CompareRapidFire(table, 201, entries, refused);
        EXPECT_EQ(refused.notCompared, why);
        EXPECT_TRUE(refused.log.empty() && refused.queue.empty() && refused.unread.empty()) << why;
    }
    const online::RapidFireEntry read = online::ReadRapidFireEntry(entry(600, "Линкор", "1250"));
    EXPECT_EQ(read.target, 600);
    EXPECT_EQ(read.name, "Линкор");
    EXPECT_EQ(read.value, 1250);
    EXPECT_THROW(online::ReadRapidFireEntry(entry(0, "x", "1")), rtl::ERangeError);
    EXPECT_THROW(online::ReadRapidFireEntry(entry(202, "x", "много")), rtl::EConvertError);
    for (const char* broken : {"", "по", "по <a href=x>", "по a=b=c", "по a=b=12&x>name", "по a=b=12&x>n<a>b>"})
        EXPECT_THROW(online::ReadRapidFireEntry(broken), rtl::ERuntimeError) << broken;

    EXPECT_EQ(online::NextUnitRow(table, 200), 201);
    EXPECT_EQ(online::NextUnitRow(table, 203), 210);
    EXPECT_EQ(online::NextUnitRow(table, 210), online::kWalkEnd);
    // Past the last unit the walk stays at its end.
    EXPECT_EQ(online::NextUnitRow(table, online::kWalkEnd), online::kWalkEnd);
    EXPECT_EQ(online::NextUnitRow(table, battle::kLastRow), online::kWalkEnd);
    EXPECT_EQ(online::UnitPageAddress("http://h/", 205), "http://h/infos.php?gid=205&notopnav=true");
}

TEST(UpdatePage, TheMarkerLineGivesFourSoundFieldsOrNothing) {
    update::UpdateFields f;
    ASSERT_TRUE(update::ReadUpdateFields(
        {"<html>", "<p>DelvoSim<br><br>37 <br>http://h/build37.zip <br><br>12 <br>https://h/db12.zip</p>", "DelvoSim"},
        f));
    EXPECT_EQ(f.build, "37");
    EXPECT_EQ(f.buildLink, "http://h/build37.zip");
    EXPECT_EQ(f.version, "12");
    EXPECT_EQ(f.versionLink, "https://h/db12.zip");

    for (const char* line :
         {"no marker", "DelvoSim<br><br>37 <br>ftp://h/b.zip <br><br>12 <br>http://h/d.zip<",
          "DelvoSim<br><br>37 <br>http://h/b.zip <br><br>12 <br>javascript:x()<", "DelvoSim<br><br>37<br>",
          "DelvoSim<br><br> <br>http://h/b.zip <br><br>12 <br>http://h/d.zip<", "DelvoSim",
          // Control characters, which the update window would show as they are, in either number.
          "DelvoSim<br><br>3\x7f" "7 <br>http://h/b.zip <br><br>12 <br>http://h/d.zip<",
          "DelvoSim<br><br>37 <br>http://h/b.zip <br><br>1\x1b[2J <br>http://h/d.zip<",
          "DelvoSim<br><br>37 <br>http://h/b.zip <br><br>\t12 <br>http://h/d.zip<"}) {
        EXPECT_FALSE(update::ReadUpdateFields({line}, f)) << line;
        EXPECT_TRUE(f.build.empty());
    }
    // Only the first marker line counts: a broken one is not mended by a later one.
    EXPECT_FALSE(update::ReadUpdateFields(
        {"DelvoSim is coming", "DelvoSim<br><br>37 <br>http://h/b.zip <br><br>12 <br>http://h/d.zip<"}, f));
}

TEST(RapidFirePage, UnreadableAndUnnamedDatabaseEntriesAreStillCompared) {
    battle::DataTable table;
    table.FillDefaults();
    for (int row : {201, 202, 203}) table.SetCell(battle::kColKind, row, "1");
    table.SetCell(battle::kColName, 201, "Крейсер");
    table.SetCell(battle::kColName, 202, "Линкор");
    table.SetCell(30 + 202, 201, "abc");  // no number: whatever the page says replaces it
    table.SetCell(30 + 203, 201, "4");    // a target without a name, and not on the page
    online::UnitComparison out;
    online::CompareRapidFire(
        table, 201, {"по <a href=\"infos.php?gid=202&notopnav=true\">Линкор</a> <b>0</b>"}, out);
    EXPECT_TRUE(out.unread.empty());
    EXPECT_EQ(out.log, (std::vector<std::string>{"Крейсер по Линкор  abc-->0", "Крейсер по   4--> 0"}));
    ASSERT_EQ(out.queue.size(), 2u);
    EXPECT_EQ(out.queue[0].target, 202);
    EXPECT_EQ(out.queue[0].value, "0");
    EXPECT_EQ(out.queue[1].target, 203);
}

TEST(WebSites, AddressesEndInOneSlashAndAnEmptyVariableKeepsTheDefault) {
    web::SetGameSite("http://mirror.example/game/");
    EXPECT_EQ(web::GameSite(), "http://mirror.example/game/");
    web::SetGameSite("http://mirror.example/game");
    EXPECT_EQ(web::GameSite(), "http://mirror.example/game/");
    // A password is never kept, whatever it holds; an '@' after the host is no login.
    web::SetGameSite("http://player:s%40c@t@mirror.example/a@b");
    EXPECT_EQ(web::GameSite(), "http://player:***@mirror.example/a@b/");
    web::SetGameSite("http://mirror.example/a:b@c");
    EXPECT_EQ(web::GameSite(), "http://mirror.example/a:b@c/");
    web::SetGameSite("");
    unsetenv("NORVIX_UPDATE_SITE");
    const std::string fallback = web::UpdateSite();
    EXPECT_TRUE(rtl::IsWebLink(fallback)) << fallback;
    setenv("NORVIX_UPDATE_SITE", "", 1);
    EXPECT_EQ(web::UpdateSite(), fallback);
    setenv("NORVIX_UPDATE_SITE", "http://local.example:8080", 1);
    EXPECT_EQ(web::UpdateSite(), "http://local.example:8080/");
    unsetenv("NORVIX_UPDATE_SITE");
}
