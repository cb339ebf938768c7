/*
 * Turns the window's controls into spoken names and descriptions from the built-in letter list,
 * charts and pages, loaded once into the singleton returned by instance(). Letter keys, conversion
 * charts and letter charts are recognised by where the control falls among three 26-long runs of
 * Ctl values. Other panels fall back to a fixed title table or a page's text. Each data set is
 * optional, and every method checks it before use, so a set that did not load gives empty text or
 * just the letter.
 */
#include "descriptions.h"

#include "alphabet.h"
#include "charts.h"
#include "embedded.h"
#include "pages.h"

#include <QKeySequence>

#include <optional>

namespace tutor {

using namespace Qt::StringLiterals;

namespace {

// The Tamlo letters the lessons give no name: named after the shape they are.
QString shapeOf(const QString &id)
{
    if (id == u"F-1"_s)
        return u"<"_s;
    if (id == u"S-1"_s)
        return u">"_s;
    if (id == u"U-3"_s)
        return u"卅"_s;
    // Any other id is returned unchanged.
    return id;
}

// The pages' titles, in the order of the page buttons. A title names the section,
// the page's place in it and what the page is about.
struct PageTitle
{
    // Matched against nameOf() of the panel.
    std::string_view panel;
    const char16_t *title;
};
// clang-format off
constexpr PageTitle kPageTitles[] = {
    {"Image1", u"Brevik輸入法：Tamlo速成學習版"},
    {"Image2", u"產品"},
    {"Image3", u"課程1 封面"},
    {"Image4", u"課程1 第2頁：紫色字母 E S D F C"},
    {"Image5", u"課程1 第3頁：紅色字母 I J K L M"},
    {"Image6", u"課程1 第4頁：黃色字母 T Y B N"},
    {"Image7", u"課程1 第5頁：青色字母 A G H O P"},
    {"Image8", u"課程1 第6頁：粉紅色字母 W R X V"},
    {"Image9", u"課程1 第7頁：灰色字母 Q Z U"},
    {"Image10", u"課程2 封面"},
    {"Image11", u"課程2 第2頁：再往前衝！把餘下的都記齊。"},
    {"Image12", u"課程2 第3頁：門框向上，驗眼外框向上。"},
    {"Image13", u"課程2 第4頁：左眼和右眼"},
    {"Image14", u"課程2 第5頁：眼睛驗好，要到外面看世界了！"},
    {"Image15", u"課程2 第6頁：天人合一的故事"},
    {"Image16", u"課程2 第7頁：女子與“四個角”的故事"},
    {"Image17", u"課程2 第8頁：速記四角"},
    {"Image18", u"課程2 第9頁：女子回家的故事"},
    {"Image19", u"課程2 第10頁：晚上掃、半夜掃、雞鳴掃、日出掃"},
    {"Image20", u"課程2 第11頁：四“掃把”速記"},
    {"Image21", u"課程2 第12頁：加減乘除捺"},
    {"Image22", u"課程2 第13頁：速記 加減乘除捺"},
    {"Image23", u"課程2 第14頁：棟 土 虫"},
    {"Wk1", u"實戰 封面"},
    {"Wk2", u"實戰 第2頁：兩筆不相交"},
    {"Wk3", u"實戰 第3頁：【兩筆不相交】的組合"},
    {"Wk4", u"實戰 第4頁：【兩筆不相交】的組合，引伸"},
    {"Wk5", u"實戰 第5頁：【兩筆直角相交】的組合"},
    {"Wk6", u"實戰 第6頁：【兩筆直角相交】的組合，伸離作點"},
    {"Wk7", u"實戰 第7頁：【兩筆非直角相交】的組合"},
    {"Wk8", u"實戰 第8頁：【兩筆非直角相交】的組合，部件分離"},
    {"Wk9", u"實戰 第9頁：框框字母 I-1"},
    {"Wk10", u"實戰 第10頁：框框字母 M-1"},
    {"Wk11", u"實戰 第11頁：框框字母 M-1，伸離作點"},
    {"Wk12", u"實戰 第12頁：框框字母 J-1"},
    {"Wk13", u"實戰 第13頁：註：M-1的空白點"},
    {"Wk14", u"實戰 第14頁：框框字母 L-1"},
    {"Wk15", u"實戰 第15頁：驗眼符號"},
    {"Wk16", u"實戰 第16頁：除去煩惱絲 - 剪頭髮"},
    {"Wk17", u"實戰 第17頁：剪頭髮，共"},
    {"Wk18", u"實戰 第18頁：剪頭髮，井 夬 甘 某 書 冓"},
    {"Wk19", u"實戰 第19頁：剪頭髮，母 角 兼 康 貫"},
    {"Wk20", u"實戰 第20頁：剪頭髮，口"},
    {"Wk21", u"實戰 第21頁：剪頭髮，日和田"},
    {"Wk22", u"實戰 第22頁：剪頭髮，目"},
    {"Wk23", u"實戰 第23頁：變長變短四個角"},
    {"Wk24", u"實戰 第24頁：變長變短四個角，外形相似、分離作點、伸延作線"},
    {"DM1", u"謝謝查閱示範"},
    {"DM2", u"實戰 第25頁：欲語還休"},
    {"DM3", u"實戰 第26頁：藏身之所"},
    {"DM4", u"實戰 第27頁：桃花深處"},
    {"DM5", u"實戰 第28頁：體魄強健"},
    {"DM6", u"實戰 第29頁：擊掌為盟"},
    {"DM7", u"實戰 第30頁：馬到渠成"},
    {"DM8", u"實戰 第31頁：齒頰留香"},
    {"DM9", u"實戰 第32頁：減肥食譜"},
    {"DM10", u"實戰 第33頁：北風呼呼吹，我們做個好朋友。"},
    {"DM11", u"實戰 第34頁：天上有神仙，地下汽車多。"},
    {"DM12", u"實戰 第35頁：原始樹林猛獸會吃動物的。"},
    {"DM13", u"實戰 第36頁：你我齊參與公益百萬行。"},
    {"DMA", u"示範 首碼：龍的速成首碼"},
    {"DMB", u"示範 尾碼：龍的速成尾碼"},
    {"HD1", u"部首 第1頁：常用部首/部件 一畫、二畫"},
    {"HD2", u"部首 第2頁：常用部首/部件 二畫"},
    {"HD3", u"部首 第3頁：常用部首/部件 三畫"},
    {"HD4", u"部首 第4頁：常用部首/部件 三畫"},
    {"HD5", u"部首 第5頁：常用部首/部件 四畫"},
    {"HD6", u"部首 第6頁：常用部首/部件 四畫"},
    {"HD7", u"部首 第7頁：常用部首/部件 五畫"},
    {"HD8", u"部首 第8頁：常用部首/部件 六畫"},
    {"HD9", u"部首 第9頁：常用部首/部件 七畫、八畫"},
    {"HD10", u"部首 第10頁：常用部首/部件 九畫、十畫"},
    {"HD11", u"部首 第11頁：常用部首/部件 十一畫至十七畫"},
};
// clang-format on

QString pageTitle(std::string_view panel)
{
    // Linear search; the first matching row wins, and a panel not in the table gets an empty
    // title.
    for (const PageTitle &row : kPageTitles)
        if (row.panel == panel)
            return QString::fromUtf16(row.title);
    return {};
}

bool isKey(Ctl c)
{
    // Relies on the Ctl values A to Z being contiguous.
    return indexOf(c) >= indexOf(Ctl::A) && indexOf(c) <= indexOf(Ctl::Z);
}

// The letter of a key or of a chart.
std::optional<QChar> letterOf(Ctl c)
{
    // The runs are letter keys, conversion charts and letter charts, each 26 long, tried in that
    // order. Show_C gives k = 2 against Show_A, hence 'C'.
    for (const Ctl first : {Ctl::A, Ctl::Show_A, Ctl::SA}) {
        const int k = indexOf(c) - indexOf(first);
        if (k >= 0 && k < 26)
            return QChar(u'A' + k);
    }
    return std::nullopt;
}

} // namespace

// Each member stays empty when its load returns nothing.
struct Descriptions::Data
{
    std::optional<assets::Alphabet> letters;
    std::optional<assets::ChartBook> charts;
    std::optional<assets::PageBook> pages;
};

// Private; reached only through instance(), so the data is read once.
Descriptions::Descriptions()
{
    // The data is built into the program.
    assets::registerBuiltInData();
    // Filled completely before it moves into m_data, which is const from then on.
    auto data = std::make_unique<Data>();
    data->letters = assets::Alphabet::load(u":/data/tamlo-letters.txt"_s, nullptr);
    data->charts = assets::ChartBook::load(u":/data/charts"_s, nullptr);
    data->pages = assets::PageBook::load(u":/data/pages"_s, nullptr);
    m_data = std::move(data);
}

Descriptions::~Descriptions() = default;

const Descriptions &Descriptions::instance()
{
    // A function-local static: built on the first call and shared afterwards.
    static const Descriptions descriptions;
    return descriptions;
}

QString Descriptions::keyShortcut(Ctl key)
{
    const std::optional<QChar> letter = letterOf(key);
    // letterOf also answers for charts, so the isKey test keeps charts from getting a shortcut.
    if (!isKey(key) || !letter)
        return {};
    // Qt::Key_A to Key_Z are consecutive, so 'C' becomes Key_A + 2, with Alt held.
    const QKeySequence sequence(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + (letter->unicode() - u'A'))));
    return sequence.toString(QKeySequence::NativeText);
}

QString Descriptions::keyName(Ctl key) const
{
    if (!isKey(key))
        return {};
    // isKey guarantees that letterOf matched in the A run, so the optional holds a value.
    const QChar letter = *letterOf(key);
    QStringList names;
    if (m_data->letters)
        for (const assets::TamloLetter *l : m_data->letters->lettersOf(letter))
            names << (l->name.isEmpty() ? shapeOf(l->id) : l->name);
    // With no Tamlo letters found, the name is just the letter, as in "A".
    return names.isEmpty() ? QString(letter) : letter + u": "_s + names.join(u", "_s);
}

QString Descriptions::name(Ctl panel) const
{
    if (isKey(panel))
        return keyName(panel);
    // Charts before the SA run are conversion tables; from SA onwards they are letter-learning
    // charts.
    if (const std::optional<QChar> letter = letterOf(panel))
        return (indexOf(panel) < indexOf(Ctl::SA) ? u"Brevik轉換表 "_s : u"Tamlo字母學習 "_s) + *letter;
    switch (panel) {
    case Ctl::S0: return u"Brevik轉換表"_s;
    case Ctl::S1: return u"Tamlo字母學習"_s;
    default: break;
    }
    // Every remaining panel is named from the title table, or gets an empty string if absent.
    return pageTitle(nameOf(panel));
}

QString Descriptions::description(Ctl panel) const
{
    // The two legends are described by what their colours mean.
    switch (panel) {
    case Ctl::S0: return u"註：紅色首碼，藍色尾碼。紅色標示速成的首碼，藍色標示速成的尾碼。"_s;
    case Ctl::S1: return u"註：紅/藍為Tamlo字母代表之字形。"_s;
    default: break;
    }
    // A key's name already says everything.
    if (isKey(panel))
        return {};

    if (letterOf(panel)) {
        // Charts are looked up by the panel's name string; a missing chart or chart book gives an
        // empty description.
        const assets::Chart *chart = m_data->charts ? m_data->charts->chart(nameString(panel)) : nullptr;
        if (!chart)
            return {};
        // Each Tamlo letter with its lesson name, then its entries in reading order:
        // the character and, on a conversion chart, its code letters one by one.
        QStringList letters;
        for (const assets::ChartCard &card : chart->cards) {
            for (const assets::ChartLetter &letter : card.letters) {
                const assets::TamloLetter *known = m_data->letters ? m_data->letters->letter(letter.id) : nullptr;
                // An unnamed letter takes its shape name, or its id when it has none.
                const QString title = known && !known->name.isEmpty() ? letter.id + u' ' + known->name
                                                                      : letter.id + u' ' + shapeOf(letter.id);
                QStringList entries;
                for (const assets::ChartRow &row : letter.rows) {
                    for (const assets::ChartEntry &entry : row) {
                        QString said = entry.character;
                        if (entry.secondForm)
                            said += u"（另一寫法）"_s;
                        // Code letters are spaced one by one; code "DI" for 寸 reads "寸 D I".
                        if (chart->conversion) {
                            QStringList code;
                            for (const QChar c : entry.code)
                                code << QString(c);
                            said += u' ' + code.join(u' ');
                        }
                        entries << said;
                    }
                }
                // A letter with no entries is given by its title alone.
                letters << (entries.isEmpty() ? title : title + u": "_s + entries.join(u", "_s));
            }
        }
        // Letters are separated by semicolons, entries within a letter by commas.
        return letters.join(u"; "_s);
    }

    // A page: its text as its file sets it, each line of text after the other and
    // what continues a line joined to it.
    const assets::Page *page = m_data->pages ? m_data->pages->page(nameString(panel)) : nullptr;
    if (!page)
        return {};
    QStringList lines;
    for (const assets::PageElement &element : page->elements) {
        // Blank elements would otherwise add empty words or double spaces.
        if (element.text.trimmed().isEmpty())
            continue;
        // Text, and the labels of boxes and circles.
        if (element.kind == assets::PageElement::Then && !lines.isEmpty())
            lines.back() += element.text;
        else
            lines << element.text;
    }
    // The page reads as one run of text, lines separated by spaces.
    return lines.join(u' ');
}

} // namespace tutor
