/*
 * Builds the main window and routes its commands. Each row of functionActionDefs becomes a
 * QAction; when triggered it reaches executeFunction, which opens a window or panel by registry
 * key, clicks a rights item or calls a hook. An action is enabled when its target exists and the
 * user holds the right; refreshActionAvailability joins the two, so it must run again after
 * windows, hooks or rights change. Actions are built first, then the rights tree, then the menus,
 * because each looks up what came before. After login a timer polls for messages, while an
 * application-wide event filter lays out the strips and resets the idle counter.
 */
#include "shell/MainUnt.h"
#include "core/Clock.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/InternalMessages.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/DbError.h"
#include "core/MessageNotices.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/UserdefinedRptListUnt.h"
#include "core/WindowRegistry.h"
#include "login/LoginSession.h"
#include "login/QuvUserControl.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/Shell.h"
#include "platform/system/SoundService.h"
#include <algorithm>
#include <QDateTime>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#ifdef TAVREL_HAVE_RIGHTS_CATALOGUE
#include "shell/RightsCatalogue.h"
#endif
#if __has_include("login/Rights.h")
#include "login/Rights.h"
#else
namespace {
// An action runs when the user holds its right and its window exists; both kept apart.
bool flagOf(const QAction *a, const char *name)
{
    // A property that was never set reads as true, so an action the rights pass has not marked
    // counts as granted.
    const QVariant v = a->property(name);
    return !v.isValid() || v.toBool();
}
void SetActionAvailable(QAction *action, bool available)
{
    // The availability is stored as well as applied, so a later change of the right can be
    // combined with it again. An available action whose "granted" is false ends up disabled, yet
    // keeps available = true.
    action->setProperty("available", available);
    action->setEnabled(available && flagOf(action, "granted"));
}
} // namespace
#endif
#ifdef TAVREL_HAVE_CALCULATOR
#include "platform/widgets/Calculator.h"
#endif
#ifdef TAVREL_HAVE_CAPTION_BAR
#include "core/CaptionBarSkin.h"
#include "platform/widgets/CaptionBar.h"
#endif

// Hooks that other parts of the program fill in. While one is empty, functionAvailable reports its
// command as not available, and setting it later has no effect on the menus until
// refreshActionAvailability runs.
std::function<void(const QString &, const QString &)> DesignReportTemplate;
std::function<void()> BackupDatabase;

#ifndef TAVREL_HAVE_RIGHTS_CATALOGUE
// Until the full rights catalogue is part of the build, the tree holds the part that the
// user-control component needs: "基础设置" > "系统设置" with the user, role, password and log items.
struct RightsCatalogue
{
    // The root of the tree; its submenus and their actions are children of it, so they live as
    // long as the owner passed to BuildRightsCatalogue.
    QMenu *MainMenu1 = nullptr;
    // Stays empty in this reduced catalogue; code that walks it must accept an empty list.
    QList<QAction *> ActionList2;
    // Holds menus as well as plain items, keyed by object name. A lookup with value() gives null
    // for an unknown key, which the callers test.
    QHash<QString, QAction *> items;
};

namespace {
// The second parameter, a lookup of function actions by name, is left unnamed because none of the
// items here carries a function action. The signature still has to accept it, since
// buildRightsTree passes it in both builds.
RightsCatalogue BuildRightsCatalogue(QWidget *owner, const std::function<QAction *(const QString &)> &)
{
    RightsCatalogue c;
    c.MainMenu1 = new QMenu(owner);
    c.MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *base = c.MainMenu1->addMenu(QStringLiteral("基础设置"));
    // The submenu's own action gets the name, so the whole branch can be found and switched like a
    // single item: disabling a menu's action closes the submenu below it.
    base->menuAction()->setObjectName(QStringLiteral("N12"));
    QMenu *system = base->addMenu(QStringLiteral("系统设置"));
    system->menuAction()->setObjectName(QStringLiteral("S1"));
    c.items.insert(QStringLiteral("N12"), base->menuAction());
    c.items.insert(QStringLiteral("S1"), system->menuAction());
    // Creates one leaf under "系统设置" and enters it under its object name, so the name and the key
    // cannot drift apart. It returns the action for further settings.
    auto item = [&](const char *name, const QString &text) {
        QAction *a = system->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        c.items.insert(a->objectName(), a);
        return a;
    };
    item("M_xtgl", QStringLiteral("用户管理"));
    item("M_xgmm", QStringLiteral("密码修改"));
    item("M_czrz", QStringLiteral("操作日志"));
    // The role item is hidden but still entered in the hash, because the login session is given
    // all four administration items, this one included.
    item("M_jsgl", QStringLiteral("角色管理"))->setVisible(false);
    return c;
}

// The items of the reduced tree have no availability of their own to refresh, so this only
// satisfies the call at the end of refreshActionAvailability.
void RefreshCatalogueAvailability(const RightsCatalogue &) {}
} // namespace
#endif

namespace {

// Shown when the target of an action is missing. A right that is missing leaves the action's own
// caption as its tool tip, so the two causes can be told apart.
const QString NotAvailableTip = QStringLiteral("窗口尚未提供");

using Command = TMainFrm::Command;

// Actions that hang under no rights item but reach a window another item governs (an
// administration window, or a second entry to a list or report): they need that item's right.
const QHash<QString, QString> &guardItems()
{
    // Read twice: refreshActionAvailability uses it to disable the action, executeFunction to
    // refuse the command. For example, Kcgl_Reg_LLDAct opens the same material list as
    // Kcgl_Reg_DrawMatAct, and therefore runs only while N52 is enabled. An action absent from
    // this table has no such extra condition.
    static const QHash<QString, QString> g{
        {QStringLiteral("Base_OpLogAct"), QStringLiteral("M_czrz")},
        {QStringLiteral("Base_productPowerAct"), QStringLiteral("M_xtgl")},
        {QStringLiteral("Kcgl_Reg_LLDAct"), QStringLiteral("N52")},
        {QStringLiteral("Kcgl_Rpt_CprkMXFrmAct"), QStringLiteral("N111")},
        {QStringLiteral("Rpt_CashAct"), QStringLiteral("N155")},
    };
    return g;
}

// The fixed report templates of the design menu: group path ("销售管理/送货单格式"), caption, file.
struct TemplateItem
{
    const char *group;
    const char *caption;
    const char *file;
    bool separatorBefore = false;
};

const QList<TemplateItem> &templateItems()
{
    // The order of rows is the order in the menu, and a group appears where its path is first
    // used. The texts are UTF-8 and are decoded as such in buildMenus; the file names are plain
    // Latin-1 and are looked up in the ReportFile folder.
    static const QList<TemplateItem> items{
        {"销售管理", "报价单", "BGJ.rmf"},
        {"销售管理", "销售订单", "YWD.rmf"},
        {"销售管理/送货单格式", "送货单(有金额)", "CKD.rmf"},
        {"销售管理/送货单格式", "送货单(无金额)", "CKD1.rmf"},
        {"销售管理/送货单格式", "送货单(无抬头)", "CKD2.rmf"},
        {"销售管理", "销售发票", "SSD.rmf"},
        {"销售管理", "退货单", "ROW.rmf"},
        {"生产管理", "印刷工单", "GZD.rmf"},
        {"生产管理", "质量事故报告", "FRN.rmf"},
        {"生产管理/派工单", "格式1", "SWK.rmf"},
        {"生产管理/派工单", "格式2", "SWK1.rmf"},
        {"生产管理", "发外加工单", "WXD.rmf"},
        {"生产管理", "发外入库", "FWR.rmf"},
        {"采购管理/采购订单格式", "采购订单(有金额)", "SOD.rmf"},
        {"采购管理/采购订单格式", "采购订单(无金额)", "SOD1.rmf"},
        {"采购管理", "采购入库", "RKD.rmf"},
        {"采购管理", "采购发票", "CFD.rmf"},
        {"采购管理", "采购退货", "RIW.rmf"},
        {"库存管理", "材料盘点", "PDD.rmf"},
        {"库存管理", "生产领料", "LLD.rmf"},
        {"库存管理", "生产补料", "LLD1.rmf"},
        {"库存管理", "材料报废", "LLD2.rmf"},
        {"库存管理", "生产退料", "TLD.rmf"},
        {"库存管理", "成品入库", "PKD.rmf", true},
        {"库存管理", "成品报废", "BFD.rmf"},
        {"库存管理", "成品盘点", "CCP.rmf"},
        {"财务管理", "收款单", "SKD.rmf"},
        {"财务管理", "付款单", "FKD.rmf"},
        {"财务管理", "财务调整", "TJD.rmf"},
    };
    return items;
}

// The left strip: entry n's caption, its action and its picture's top.
struct StripEntry
{
    const char *caption;
    // Names an action in functionActionDefs; a misspelt name would leave the entry without a
    // command.
    const char *action;
    int top;
    const char *glyph; // the character drawn in the entry's round icon on the background
};
// The array index is one less than the entry number used by selectStripEntry and by the object
// names LeftImg1 to LeftImg7. The loops over the strip run to 7, so a new entry needs them and the
// member arrays changed too.
const StripEntry stripEntries[7] = {
    {"销售管理", "Xtdh_xsMAct", 21, "销"},  {"采购管理", "Xtdh_cgMAct", 98, "购"},
    {"生产管理", "Xtdh_PlanMAct", 170, "产"}, {"仓库管理", "Xtdh_kcMAct", 241, "仓"},
    {"财务管理", "Xtdh_cwMAct", 314, "财"},   {"经理查询", "Xtdh_ldMAct", 389, "查"},
    {"基础设置", "Xtdh_JcptMAct", 461, "基"},
};
// Used both for placing the entries and for painting the background's dotted leads, so the two
// stay aligned.
constexpr int StripLeft = 65;
constexpr int StripWidth = 91;
constexpr int StripHeight = 33;

// The banner's picture buttons: name, painted label, left, width.
struct BannerButton
{
    const char *name;
    const char *label;
    int left;
    int width;
};
// These positions serve the painted banner and the clickable areas alike. Neighbours leave three
// pixels between them for the groove: the first button covers x 1 to 74 and the next begins at 78.
const BannerButton bannerButtons[5] = {
    {"XsImg", "期初设置", 1, 74},          {"Image3", "输入法设置", 78, 85}, {"Image4", "报表设计", 166, 81},
    {"UserDefineImg", "自定义报表", 250, 92}, {"WqImg", "未清任务", 345, 80},
};

// ---- artwork ----

QFont uiFont(int pixelSize, bool bold = false)
{
    // Qt takes the first family of the list that is installed. The size is given in pixels, not
    // points, so the text keeps fitting the fixed pixel geometry of the strips at another screen
    // resolution.
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont artFont(int pixelSize, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei"), QStringLiteral("SimHei")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

const QColor BannerTop(0x2D, 0x6C, 0xB5);
const QColor BannerBottom(0x14, 0x3F, 0x7A);
const QColor DeepBlue(0x1F, 0x4E, 0x79);

// A small round icon with one character (menu glyphs of the banner, the strip's module icons).
void drawGlyph(QPainter &p, const QRectF &r, const QString &text, const QColor &fill, const QColor &ink)
{
    // Saving and restoring the painter keeps the caller's pen, brush, font and render hints
    // unchanged, which matters because the glyphs are drawn in the middle of other painting.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(r);
    p.setPen(ink);
    // The character takes a little over half of the circle's height, rounded down: a 17 pixel
    // circle gives int(9.86) = 9 pixels, a 29 pixel circle gives 16.
    p.setFont(artFont(int(r.height() * 0.58), true));
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

// The banner of the top strip with the labels of its five picture buttons painted in.
QImage bannerPicture(int width)
{
    QImage img(width, 38, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 38);
    g.setColorAt(0, BannerTop);
    g.setColorAt(1, BannerBottom);
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(0, 0, width, 1), QColor(0x6F, 0xA3, 0xDD));
    p.fillRect(QRect(0, 37, width, 1), QColor(0x0B, 0x2A, 0x55));
    const char *glyphs[5] = {"设", "输", "报", "自", "任"};
    for (int i = 0; i < 5; ++i) {
        const BannerButton &b = bannerButtons[i];
        const QRect r(b.left, 8, b.width, 23);
        // The icon covers the button's pixels 4 to 21 and the label begins at 24, which leaves a
        // small gap. The glyph array runs parallel to bannerButtons and has to keep its order.
        drawGlyph(p, QRectF(r.left() + 4, r.top() + 3, 17, 17), QString::fromUtf8(glyphs[i]),
                  QColor(0xFF, 0xFF, 0xFF, 0xE0), BannerBottom);
        p.setPen(Qt::white);
        p.setFont(uiFont(12));
        p.drawText(r.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(b.label));
        // a thin groove between the buttons
        const int x = r.right() + 2;
        // QRect::right() is left + width - 1, so for the first button (left 1, width 74) it is 74
        // and x is 76. The dark line falls on 76 and the light one on 77, just before the next
        // button at 78.
        p.fillRect(QRect(x, 11, 1, 17), QColor(0x0B, 0x2A, 0x55));
        p.fillRect(QRect(x + 1, 11, 1, 17), QColor(0x5C, 0x93, 0xD3));
    }
    return img;
}

// The top strip's logo picture: four overlapping process-colour discs and the edition's name.
QImage bannerLogoPicture()
{
    QImage img(150, 38, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor inks[4] = {QColor(0, 174, 239, 200), QColor(236, 0, 140, 190), QColor(255, 221, 0, 210),
                            QColor(40, 40, 40, 200)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(inks[i]);
        // The discs are 16 wide and step by 9, so neighbours overlap by 7 pixels. The last one
        // ends at 6 + 27 + 16 = 49, clear of the text that starts at 56.
        p.drawEllipse(QRectF(6 + i * 9, 11, 16, 16));
    }
    p.setPen(Qt::white);
    p.setFont(artFont(13, true));
    p.drawText(QRect(56, 0, 94, 38), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("专业版"));
    return img;
}

// The header's background: a pale sky gradient with light diagonal sheets.
QImage headerBackground(int width)
{
    QImage img(width, 97, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 97);
    g.setColorAt(0, QColor(0xF7, 0xFB, 0xFF));
    g.setColorAt(1, QColor(0xD6, 0xE6, 0xF7));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The sheets start at 380, where the logo picture ends, and repeat at intervals of 140. Each
    // is 50 pixels wide and leans 60 pixels to the right over the full height.
    for (int x = 380; x < width; x += 140) {
        QPainterPath sheet;
        sheet.moveTo(x, 97);
        sheet.lineTo(x + 60, 0);
        sheet.lineTo(x + 110, 0);
        sheet.lineTo(x + 50, 97);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawPath(sheet);
    }
    p.fillRect(QRect(0, 96, width, 1), QColor(0x9D, 0xBB, 0xDD));
    return img;
}

// The header's logo: the process-colour discs, the product name and its line.
QImage headerLogo()
{
    QImage img(380, 97, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor inks[4] = {QColor(0, 174, 239, 215), QColor(236, 0, 140, 200), QColor(255, 210, 0, 220),
                            QColor(35, 35, 35, 210)};
    // Centres lie 20 pixels apart and the radius is 15, so adjacent discs overlap by 10 pixels and
    // the translucent inks mix there.
    const QPointF centres[4] = {{38, 34}, {58, 34}, {38, 54}, {58, 54}};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(inks[i]);
        p.drawEllipse(centres[i], 15, 15);
    }
    p.setPen(DeepBlue);
    p.setFont(artFont(28, true));
    p.drawText(QRect(90, 14, 290, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("印刷专业软件"));
    p.setPen(QColor(0x3A, 0x6E, 0xA5));
    p.setFont(artFont(12));
    p.drawText(QRect(92, 52, 290, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("印刷包装企业管理系统 · 专业版"));
    return img;
}

// The header's right-hand picture: a stack of printed sheets.
QImage headerSheets()
{
    QImage img(170, 97, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bands[3] = {QColor(0, 174, 239), QColor(236, 0, 140), QColor(255, 200, 0)};
    for (int i = 0; i < 3; ++i) {
        // A fresh transform is made for each sheet and replaces the one before it, so offsets and
        // angles do not add up. The three sheets stand at (36,16), (66,19) and (96,22), turned by
        // -10, -3 and 4 degrees.
        QTransform t;
        t.translate(36 + i * 30, 16 + i * 3);
        t.rotate(-10 + i * 7);
        p.setTransform(t);
        p.setPen(QPen(QColor(0x9D, 0xBB, 0xDD), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0, 0, 48, 58));
        p.setPen(Qt::NoPen);
        p.setBrush(bands[i]);
        p.drawRect(QRectF(6, 7, 36, 7));
        p.setBrush(QColor(0xC8, 0xD6, 0xE6));
        for (int l = 0; l < 4; ++l)
            p.drawRect(QRectF(6, 20 + l * 8, l == 3 ? 22 : 36, 3));
    }
    return img;
}

// A round tool button of the header with its caption below ("帮助", "退出").
QImage headerButton(const QString &caption, bool exit)
{
    QImage img(52, 62, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's focal point (20,14) lies up and left of its centre (26,20), which makes the
    // button look lit from the upper left.
    QRadialGradient g(QPointF(26, 20), 24, QPointF(20, 14));
    g.setColorAt(0, exit ? QColor(0xFF, 0x9A, 0x7A) : QColor(0x8C, 0xC4, 0xF5));
    g.setColorAt(1, exit ? QColor(0xC6, 0x3B, 0x1E) : QColor(0x2B, 0x6C, 0xB4));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(8, 2, 36, 36));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (exit) {
        // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc starts at 120 degrees and runs 300, ending at 60, so it leaves a gap at the top
        // where the vertical stroke goes.
        p.drawArc(QRectF(17, 11, 18, 18), 120 * 16, 300 * 16);
        p.drawLine(QPointF(26, 9), QPointF(26, 20));
    } else {
        p.setFont(artFont(22, true));
        p.drawText(QRectF(8, 2, 36, 36), Qt::AlignCenter, QStringLiteral("?"));
    }
    p.setPen(DeepBlue);
    p.setFont(uiFont(12));
    p.drawText(QRect(0, 42, 52, 18), Qt::AlignCenter, caption);
    return img;
}

// The left strip's background: a pale band with a darker column holding each module's icon.
QImage stripBackground(int height)
{
    QImage img(174, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 174, 0);
    g.setColorAt(0, QColor(0xDC, 0xE9, 0xF8));
    g.setColorAt(1, QColor(0xEE, 0xF4, 0xFC));
    p.fillRect(img.rect(), g);
    p.fillRect(QRect(0, 0, 56, height), QColor(0xC4, 0xD9, 0xF1));
    p.fillRect(QRect(56, 0, 1, height), QColor(0xA4, 0xC2, 0xE6));
    p.fillRect(QRect(173, 0, 1, height), QColor(0x8F, 0xB1, 0xDA));
    for (const StripEntry &e : stripEntries) {
        // The icon is 29 high and starts 2 below the entry's top, so its centre lies at top +
        // 16.5, the middle of the 33 pixel entry. The dotted lead is drawn at that same height.
        const QRectF icon(14, e.top + 2, 29, 29);
        drawGlyph(p, icon, QString::fromUtf8(e.glyph), QColor(0x2D, 0x6C, 0xB5), Qt::white);
        // a dotted lead from the icon to its entry
        p.setPen(QPen(QColor(0x7F, 0xA7, 0xD6), 1, Qt::DotLine));
        p.drawLine(QPointF(44, e.top + 16.5), QPointF(StripLeft - 2, e.top + 16.5));
    }
    return img;
}

// One strip entry, 91 × 33, plain or highlighted (the selected module).
QImage stripPicture(const QString &caption, bool highlighted)
{
    QImage img(StripWidth, StripHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, StripHeight);
    if (highlighted) {
        g.setColorAt(0, QColor(0xFF, 0xC8, 0x5A));
        g.setColorAt(1, QColor(0xF2, 0x8A, 0x12));
    } else {
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(0xCF, 0xE1, 0xF6));
    }
    p.setPen(QPen(highlighted ? QColor(0xC0, 0x66, 0x00) : QColor(0x7F, 0xA7, 0xD6), 1));
    p.setBrush(g);
    // The half-pixel offset puts the one pixel outline on the pixel grid, so antialiasing does not
    // smear it over two rows.
    p.drawRoundedRect(QRectF(0.5, 0.5, StripWidth - 1, StripHeight - 1), 5, 5);
    p.setPen(highlighted ? Qt::white : DeepBlue);
    p.setFont(uiFont(13, true));
    p.drawText(QRect(0, 0, StripWidth, StripHeight), Qt::AlignCenter, caption);
    return img;
}

// The message icon at the right end of the notice: a small envelope.
QImage envelopePicture()
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x00), 1));
    p.setBrush(QColor(0xFF, 0xD8, 0x4D));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
    p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
    return img;
}

// A label whose picture is painted when it is first shown: the main window is built before
// the login window, but shown only after it, and its artwork (with the bold face it needs)
// need not delay the login window.
class PictureLabel : public QLabel
{
public:
    // Takes over the painter function, which runs later. Whatever it captures must therefore be
    // held by value or outlive the label.
    PictureLabel(QWidget *parent, std::function<QImage()> make) : QLabel(parent), m_make(std::move(make)) {}

protected:
    void showEvent(QShowEvent *e) override
    {
        // The painter runs at most once. Clearing it afterwards frees its captures and lets later
        // shows reuse the pixmap.
        if (m_make) {
            setPixmap(QPixmap::fromImage(m_make()));
            m_make = nullptr;
        }
        QLabel::showEvent(e);
    }

private:
    std::function<QImage()> m_make;
};

QLabel *pictureLabel(QWidget *parent, const char *name, const QSize &size, std::function<QImage()> picture)
{
    // The label is sized here from the given size because its pixmap does not exist yet and could
    // not supply one. Top-left alignment keeps the picture's origin at the label's origin.
    auto *l = new PictureLabel(parent, std::move(picture));
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->resize(size);
    return l;
}

// Gives the component the rights tree when it takes one.
template<class UserControl>
void wireRightsMenu(UserControl &uc, QMenu *menu)
{
    // The test is made at compile time on the template type: a component without a RightsMenu
    // member that takes the menu simply skips the assignment, where a plain function would not
    // compile.
    if constexpr (requires { uc.RightsMenu = menu; })
        uc.RightsMenu = menu;
}

// Applies the component's own rights pass when it has one.
template<class UserControl>
bool applyComponentRights(UserControl &uc)
{
    // The result tells applyUserRights whether a rights pass took place; on false it falls back to
    // rightsApplier.
    if constexpr (requires { uc.ApplyUserRights(); }) {
        uc.ApplyUserRights();
        return true;
    } else {
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

TPictureButton::TPictureButton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

QImage TPictureButton::picture() const
{
    // Paints on first need and keeps the result, although the method is const. The maker is
    // dropped after its run, so later calls return the stored image; without a maker or an image
    // the result is a null image, which paintEvent skips.
    if (m_make) {
        m_picture = m_make();
        m_make = nullptr;
    }
    return m_picture;
}

void TPictureButton::setPicture(const QImage &picture)
{
    // Dropping a pending maker matters: otherwise the next call of picture() would run it and
    // overwrite the image given here.
    m_make = nullptr;
    m_picture = picture;
    update();
}

void TPictureButton::setPicture(std::function<QImage()> make)
{
    // The old image is released at once. A button on screen gets its new picture immediately, a
    // hidden one waits for its showEvent.
    m_picture = QImage();
    m_make = std::move(make);
    if (isVisible())
        picture();
    update();
}

void TPictureButton::showEvent(QShowEvent *event)
{
    // Normally the place where a delayed picture is painted, before the first paintEvent needs it.
    picture();
    QWidget::showEvent(event);
}

void TPictureButton::setClickable(bool clickable)
{
    // Stops presses from being taken and removes the hover frame, but leaves the widget enabled,
    // so it is not drawn faded as a disabled one is.
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void TPictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(0.4); // a command the user may not take is greyed, as menu items are
    if (const QImage pic = picture(); !pic.isNull())
        p.drawImage(QPoint(0, 0), pic);
    // The frame is drawn over the picture, and more faintly while the button is down, which gives
    // the impression of being pressed. A disabled or unclickable button gets no such reaction.
    if (m_clickable && isEnabled() && (m_hover || m_down)) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, m_down ? 110 : 170), 1));
        p.setBrush(QColor(255, 255, 255, m_down ? 30 : 45));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
}

void TPictureButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void TPictureButton::leaveEvent(QEvent *)
{
    // The pressed state is cleared together with the hover state, so a button the pointer has left
    // does not stay drawn as pressed.
    m_hover = false;
    m_down = false;
    update();
}

void TPictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_clickable) {
        m_down = true;
        update();
    }
}

void TPictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The state is copied before it is cleared, because the decision below still needs to know
    // whether the press began on this button.
    const bool wasDown = m_down;
    m_down = false;
    update();
    // Qt sends the release to the widget that was pressed, wherever the pointer is by then. The
    // position test makes dragging off the button and letting go a way to cancel the click.
    if (wasDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TPictureButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends press, release, double click, release. The double click does not set m_down, so the
    // second release emits nothing: the user's double click yields one clicked followed by one
    // doubleClicked.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

// ---------------------------------------------------------------------------------------------

const QList<TMainFrm::FunctionActionDef> &TMainFrm::functionActionDefs()
{
    // Columns are category, object name, caption, command and target. The target is a registry key
    // for windows, panels and the message editor, and a rights item for ClickItem; it is empty
    // where the command needs none. Names are looked up as text by the menus, the left strip, the
    // guards and the rights tree, so renaming one means changing those places too. The rows of
    // category "未清任务" fill the open-task menu in the order given here. Two rows may share a
    // target, as Cwgl_Rpt_CashAct and Rpt_CashAct do.
    static const QList<FunctionActionDef> defs{
        {"系统导航", "Xtdh_kcMAct", "【仓库管理】", Command::Panel, "Txtdh_KcglFrm"},
        {"系统导航", "Xtdh_cgMAct", "【采购管理】", Command::Panel, "TXtdh_CgglFrm"},
        {"系统导航", "Xtdh_cwMAct", "【财务管理】", Command::Panel, "TXtdh_CwglFrm"},
        {"系统导航", "Xtdh_xsMAct", "【销售管理】", Command::Panel, "TXtdh_XsglFrm"},
        {"系统导航", "Xtdh_ldMAct", "【领导查询】", Command::Panel, "TLdcxFrm"},
        {"系统导航", "Xtdh_CostMAct", "成本管理", Command::Panel, "TXtdh_CostFrm"},
        {"系统导航", "Xtdh_PlanMAct", "计划管理", Command::Panel, "TXtdh_PlanFrm"},
        {"系统导航", "Xtdh_JcptMAct", "集成平台", Command::Panel, "TXtdh_JcptFrm"},
        {"基础设置", "Base_KhAct", "客户信息", Command::Window, "TBaseData_CustomerCard_ListRepFrm"},
        {"基础设置", "Base_CalculatorAct", "计算器", Command::Calculator, ""},
        {"基础设置", "Base_GysAct", "供应商信息", Command::Window, "TBaseData_SupplierInformation_ListFrm"},
        {"基础设置", "Base_clerkAct", "员工信息", Command::Window, "TBaseData_Staff_ListRepFrm"},
        {"基础设置", "Base_productPowerAct", "商品权限", Command::Window, "TBaseData_GoodsAssortPowerControl_ListRepFrm"},
        {"基础设置", "Base_GxAct", "工序管理", Command::Window, "TBaseData_TechnicsManage_ListRepFrm"},
        {"基础设置", "Base_SysSetAct", "系统设定", Command::Window, "TSyst_SystemSetFrm"},
        {"基础设置", "Base_GoodsAct", "物料信息", Command::Window, "TBaseData_GoodsInfo_ListRepFrm"},
        {"基础设置", "Base_BackupAct", "数据备份", Command::Backup, ""},
        {"基础设置", "Base_YhglAct", "用户管理", Command::ClickItem, "M_xtgl"},
        {"基础设置", "Base_MmxgAct", "密码修改", Command::ClickItem, "M_xgmm"},
        {"基础设置", "Base_SendMsgAct", "发送信息", Command::SendMessage, "TUserDefine_SendMsgEdtFrm"},
        {"基础设置", "Base_Rpt_ShjdAct", "审核阶段", Command::Window, "TUserDefine_CheckPhaseFrm"},
        {"基础设置", "Base_Rpt_ShmbAct", "审核模板", Command::Window, "TUserDefine_CheckModelListFrm"},
        {"基础设置", "Base_OpLogAct", "操作日志", Command::ClickItem, "M_czrz"},
        {"基础设置", "Base_QcYskAct", "期初应收款", Command::Window, "TSyst_CusOriginallyFrm"},
        {"基础设置", "Base_QcYfkAct", "期初应付款", Command::Window, "TSyst_SupplierOriginallyFrm"},
        {"基础设置", "Base_QcCwAct", "出纳期初数", Command::Window, "TSyst_PrimeReceiveAndPayOutFrm"},
        {"基础设置", "Base_Rpt_MsgListAct", "消息/警报概览", Command::Window, "TUserDefine_SendMsgFrm"},
        {"基础设置", "Base_CompanyInfoAct", "公司信息", Command::Window, "TBaseData_CorpInfoFrm"},
        {"基础设置", "Base_StyleAct", "常用规格", Command::Window, "TBaseData_CommonUseStandards_ListFrm"},
        {"基础设置", "Base_AllBaseSetAct", "基础信息", Command::Window, "TBaseData_BaseSetEdtFrm"},
        {"基础设置", "Base_SaleManQxAct", "客户查看权限", Command::Window, "TSyst_CustomerPower_DocuFrm"},
        {"基础设置", "Base_FzSetAct", "放张设置", Command::Window, "TManu_DisplaySet_DocuFrm"},
        {"基础设置", "Base_ReportDesignAct", "报表设计", Command::DesignMenu, ""},
        {"销售管理", "Sale_Reg_SaleBillAct", "销售发票", Command::Window, "TMarket_Invoice_ListFrm"},
        {"销售管理", "Sale_Reg_SaleOwAct", "送货单", Command::Window, "TMarket_DeliverGoods_ListFrm"},
        {"销售管理", "Sale_Rpt_CustomerPriceAct", "客户价格查询", Command::Window, "TMarket_CustomerPrice_ListRepFrm"},
        {"销售管理", "Sale_Reg_QuoteAct", "报价单", Command::Window, "TMarket_Quotation_ListFrm"},
        {"销售管理", "Sale_Reg_XsddAct", "销售订单", Command::Window, "TMarket_Order_ListFrm"},
        {"销售管理", "Sale_Reg_XsthAct", "退货单", Command::Window, "TMarket_ReturnGoods_ListFrm"},
        {"销售管理", "Sale_Rpt_DdmxAct", "销售订单明细", Command::Window, "TMarket_SellOrder_ListDetailFrm"},
        {"销售管理", "Sale_Rpt_CusJfAct", "客户积分", Command::Window, "TMarket_IntegrateInquiry_ListRepFrm"},
        {"销售管理", "Sale_Rpt_QuoteMxAct", "报价单明细", Command::Window, "TMarket_Quotation_ListDetailFrm"},
        {"销售管理", "Sale_Rpt_ShMxAct", "送货单明细", Command::Window, "TMarket_Bill_DeliverGoods_ListDetailFrm"},
        {"销售管理", "Sale_Rpt_ThdmxAct", "退货单明细", Command::Window, "TMarket_Bill_ReturnedPurchase_ListDetailFrm"},
        {"销售管理", "Sale_Rpt_SsfpMxAct", "销售发票明细", Command::Window, "TMarket_SellBill_ListDetailFrm"},
        {"销售管理", "Sale_Rpt_XsfxAct", "销售分析", Command::Window, "TFinan_MarketAnalysisFrm"},
        {"销售管理", "Sale_Rpt_WhzAct", "未回执任务清单", Command::Window, "TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm"},
        {"销售管理", "Sale_Rpt_SaleCheckAct", "销售对帐清单", Command::Window, "TChoice_Customer1Frm"},
        {"采购管理", "Cggl_Reg_RkAct", "采购入库", Command::Window, "TPurc_InStorage_ListRepFrm"},
        {"采购管理", "Cggl_Reg_StockOrderAct", "采购订单", Command::Window, "TPurc_Order_ListRepFrm"},
        {"采购管理", "Cggl_Rpt_CgrkMxAct", "采购入库明细", Command::Window, "TPurc_InStorage_ListDetailFrm"},
        {"采购管理", "Cggl_Reg_ThsqAct", "采购退货", Command::Window, "TPurc_ReturnGoods_ListRepFrm"},
        {"采购管理", "Cggl_Rpt_CgFxAct", "采购分析", Command::Window, "TPurc_Analysis_DocuFrm"},
        {"采购管理", "Cggl_Reg_CgfpAct", "采购发票", Command::Window, "TPurc_Invoice_ListFrm"},
        {"采购管理", "Cggl_Rpt_ThsqMxAct", "采购退货明细", Command::Window, "TPurc_ReturnGoods_ListDetailFrm"},
        {"采购管理", "Cggl_Rpt_CgfpMxAct", "采购发票明细", Command::Window, "TPurc_Invoice_ListDetailFrm"},
        {"采购管理", "Cggl_Rpt_CgddmxAct", "采购订单明细", Command::Window, "TPurc_Order_ListDetailFrm"},
        {"采购管理", "Cggl_Rpt_CgpriceListAct", "采购价格分析", Command::Window, "TPurc_PriceQuery_Analysis_ListRepFrm"},
        {"生产管理", "Scgl_Reg_PrintPressAct", "工艺单", Command::Window, "TManu_Bill_PrintingTechnique_ListFrm"},
        {"生产管理", "Scgl_Rpt_ProduceStatusAct", "生产进度", Command::Window, "TManu_PoduceProgress_DocuFrm"},
        {"生产管理", "Scgl_Reg_WaixieAct", "发外加工", Command::Window, "TManu_OutProcess_ListFrm"},
        {"生产管理", "Scgl_Rpt_WaixieAct", "发外加工明细", Command::Window, "TManu_OutProcess_ListDetailFrm"},
        {"生产管理", "Scgl_Reg_PgAct", "内部派工", Command::Window, "TManu_Dispatching_ListFrm"},
        {"生产管理", "Scgl_Reg_DmAct", "刀模查询", Command::Window, "TBaseData_KnifeModel_ListFrm"},
        {"生产管理", "Scgl_FaultReportAct", "质量事故报告", Command::Window, "TManu_QualityFaultReport_ListFrm"},
        {"生产管理", "Scgl_Rpt_QuantityStatAct", "工人产量统计表", Command::Window, "TManu_OutputStatistics_DocuFrm"},
        {"生产管理", "Scgl_Rpt_ClsbAct", "产量上报", Command::Window, "TManu_QualityReport2_DocuFrm"},
        {"生产管理", "Scgl_Reg_FwrkAct", "发外入库", Command::Window, "TManu_OutProcessInStorage_ListFrm"},
        {"生产管理", "Scgl_Rpt_FwrkMxAct", "发外入库明细", Command::Window, "TManu_OutStorage_InStorage_ListDetailFrm"},
        {"生产管理", "Scgl_MatFxAct", "用料分析", Command::Window, "TManu_UsingAnalysis_ChoiceFrm"},
        {"生产管理", "Scgl_Reg_XzdMasterAct", "内部协作单", Command::Window, "TManu_Bill_InsideAgreement_ListFrm"},
        {"生产管理", "Scgl_Rpt_PerformanceAct", "员工绩效考核", Command::Window, "TManu_EmployeePerformanceCheck_ListRepFrm"},
        {"库存管理", "Kcgl_Rpt_KcListAct", "材料库存", Command::Window, "TChoice_MaterialStorageFrm"},
        {"库存管理", "Kcgl_Reg_PDAct", "仓库盘点", Command::Window, "TStora_CheckMaterial_ListDetailFrm"},
        {"库存管理", "Kcgl_Reg_DrawMatAct", "生产领料", Command::Window, "TStora_RecMater_ListDetailFrm"},
        {"库存管理", "Kcgl_Reg_CppdAct", "成品盘点", Command::Window, "TStora_CheckProductDetail_ListRepFrm"},
        {"库存管理", "Kcgl_Rpt_WlmxbAct", "出入库流水帐", Command::Window, "TChoice_InOutStorageFrm"},
        {"库存管理", "Kcgl_Rpt_WarningAct", "预警信息", Command::Window, "TSyst_SystemWarning_ListFrm"},
        {"库存管理", "Kcgl_Rpt_CkrbAct", "进销存报表", Command::Window, "TChoice_InOutSaveStorageFrm"},
        {"库存管理", "Kcgl_Reg_LLDAct", "生产领料", Command::Window, "TStora_RecMater_ListDetailFrm"},
        {"库存管理", "Kcgl_Reg_ProductIWAct", "成品入库", Command::Window, "TStora_ProductInStorageDetail_ListRepFrm"},
        {"库存管理", "Kcgl_Rpt_CprkMXFrmAct", "明细", Command::Window, "TStora_ProductInStorageDetail_ListRepFrm"},
        {"库存管理", "Kcgl_Reg_ReDrawMatAct", "生产退料", Command::Window, "TStora_QuitMater_ListDetailFrm"},
        {"库存管理", "Kcgl_Reg_CpbfAct", "成品报废", Command::Window, "TStora_RejectProductDetail_ListrRepFrm"},
        {"库存管理", "Kcgl_Rpt_KchsListAct", "存货核算", Command::Window, "TFinan_CheckValueOfGoods_ListRepFrm"},
        {"库存管理", "Kcgl_Rpt_CpKcListAct", "成品库存查询", Command::Window, "TChoice_ProductStorageFrm"},
        {"库存管理", "Stora_StorageWarning_ListAct", "库存预警", Command::Window, "TStora_StorageWarning_ListFrm"},
        {"财务管理", "Cwgl_Reg_SkdAct", "收款单", Command::Window, "TFinan_Gathering_ListFrm"},
        {"财务管理", "Cwgl_Rpt_FkmxAct", "付款明细", Command::Window, "TFinan_PaymentDetail_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_SkmxAct", "收款明细", Command::Window, "TFinan_Gathering_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_CustomerDZBAct", "客户对帐表", Command::Window, "TSyst_CustomerFrm"},
        {"财务管理", "Cwgl_Rpt_YwfxAct", "企业经营分析", Command::Window, "TFinan_EnterpriseBusinessAnalysis_ListRepFrm"},
        {"财务管理", "Cw_cwTranAct", "财务转帐", Command::Window, "TFinan_TransferAccounts_ListFrm"},
        {"财务管理", "Cwgl_Reg_FkdAct", "付款单", Command::Window, "TFinan_Payment_ListFrm"},
        {"财务管理", "Cwgl_ysyfAdjustAct", "财务调整", Command::Window, "TFinan_Adjust_ReceivableAndDue_ListFrm"},
        {"财务管理", "Cwgl_Rpt_YskListAct", "应收帐款", Command::Window, "TFinan_ARStatistics_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_SupplyDZBAct", "供应商对帐表", Command::Window, "TSyst_ConditionFiltrate7Frm"},
        {"财务管理", "Cwgl_Rpt_YfkListAct", "应付帐款", Command::Window, "TFinan_APStatistics_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_YskzlfxAct", "应收款帐龄分析", Command::Window, "TFinan_BillAge_AnalysisStatistics_DocuFrm"},
        {"财务管理", "Cwgl_Rpt_LrfxAct", "工单实际成本", Command::Window, "TFinan_Cost_Analysis_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_YfkzlfxAct", "应付款帐龄分析", Command::Window, "TFinan_AP_Analysis_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_FyfxListAct", "费用分析", Command::Window, "TFinan_Fee_Analysis_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_LrtjAct", "利润统计", Command::Window, "TChoice_ProfitStatisticsFrm"},
        {"财务管理", "Cwgl_Rpt_CashAct", "现金日记帐", Command::Window, "TChoice_ConditionFiltrateFrm"},
        {"财务管理", "Cwgl_Rpt_BankAct", "银行日记帐", Command::Window, "TChoice_BankFrm"},
        {"财务管理", "Cwgl_Rpt_KcpjAct", "库存票据", Command::Window, "TFinan_Cheque_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_GrossProfitAct", "销售毛利", Command::Window, "TFinan_MarketGross_ListRepFrm"},
        {"财务管理", "Cwgl_Rpt_Lrfx1Act", "工单理论分析", Command::Window, "TChoice_Customer2Frm"},
        {"财务管理", "Cwgl_Rpt_ARDetailAct", "应收款明细", Command::Window, "TChoice_ARDetailFrm"},
        {"资金管理", "Rpt_CashAct", "现金明细", Command::Window, "TChoice_ConditionFiltrateFrm"},
        {"资金管理", "Rpt_PjInOutAct", "票据出入情况", Command::PanelPlain, "TStora_Bill_InOut_ListRepFrm"},
        {"未清任务", "Sale_Rpt_WfhAct", "未送货销售订单", Command::Window, "TMarket_NotDeliverGoods_SellBills_ListRepFrm"},
        {"未清任务", "Scgl_Rpt_WpgListAct", "生产排单", Command::Window, "TManu_ProduceBills_ByOrder_ListFrm"},
        {"未清任务", "Sale_Rpt_WhkAct", "未清到期应收", Command::Window, "TMarket_NotSquare_DueReceivable_ListRepFrm"},
        {"未清任务", "Sale_Rpt_WkpAct", "未开票送货清单", Command::Window, "TMarket_NotInvoice_Deliverlisting_ListRepFrm"},
        {"未清任务", "Sale_Rpt_wqBjAct", "未清报价单", Command::Window, "TMarket_NotClearQuote_ListRepFrm"},
        {"未清任务", "Sale_Rpt_WscDdAct", "未生产订单", Command::Window, "TMarket_Bill_NotProduce_ListRepFrm"},
        {"未清任务", "Scgl_Rpt_CgListAct", "未清采购任务", Command::Window, "TManu_Purchase_ListRepFrm"},
        {"未清任务", "Cggl_Rpt_WdhcgAct", "未到货采购清单", Command::Window, "TPurc_NotArriveGoods_ListRepFrm"},
        {"未清任务", "Scgl_Rpt_WdhfwMxAct", "未到货发外加工清单", Command::Window, "TManu_OutMachiningProgress_ListDetailFrm"},
        {"未清任务", "Scgl_Rpt_WshGzdAct", "未送货工艺单", Command::Window, "TManu_NotDeliverGoodsTechnologyBills_ListRepFrm"},
        {"未清任务", "Cggl_Rpt_WkpListAct", "未开票入库单", Command::Window, "TFinan_NotInvoiced_ListRepFrm"},
        {"未清任务", "Cggl_Rpt_WhkListAct", "未清到期应付", Command::Window, "TFinan_NotPaymentDocu_ListRepFrm"},
        {"未清任务", "Scgl_Rpt_WqsbAct", "未清产量上报", Command::Window, "TManu_NoDumpOutputReport_ListFrm"},
        {"未清任务", "Market_ReplyNoSign_ListRepAct", "已回执未签收送货单", Command::Window, "TMarket_ReplyNoSign_ListRepFrm"},
        {"未清任务", "Manu_NotInStorageTechnologyBills_ListRepAct", "未入库工艺单", Command::Window, "TManu_NotInStorageTechnologyBills_ListRepFrm"},
        {"未清任务", "Market_Bill_NotDeliverGoods_ListRepAct", "未送货成品入库单", Command::Window, "TMarket_Bill_NotDeliverGoods_ListRepFrm"},
        {"物流管理", "Logistics_DriverCheckAct", "驾驶员考核表", Command::Window, "TLogistics_DriverCheckFrm"},
        {"物流管理", "Logistics_DispatchCar_ListRepAct", "派车单", Command::Window, "TLogistics_DispatchCar_ListRepFrm"},
        {"系统导航", "Xtdh_TagPrintAct", "标签打印", Command::None, ""},
        {"系统导航", "Xtdh_QualityMAct", "质量管理", Command::None, ""},
        {"系统导航", "Xtdh_HrMAct", "人力资源管理", Command::None, ""},
        {"基础设置", "Base_Rpt_SpListAct", "待审批单据", Command::None, ""},
        {"基础设置", "Base_SalemanAct", "销售人员", Command::None, ""},
        {"基础设置", "Base_ComAct", "佣金组", Command::None, ""},
        {"基础设置", "Base_RestoreAct", "数据恢复", Command::None, ""},
        {"销售管理", "Sale_Rpt_DdJdAct", "订单进度查询", Command::None, ""},
        {"销售管理", "Sale_Rpt_DdQkAct", "订单-送货-回款情况表", Command::None, ""},
        {"销售管理", "Sale_Rpt_LxListAct", "联系清单", Command::None, ""},
        {"销售管理", "Sale_CusSpePriceAct", "客户特殊价格", Command::None, ""},
        {"生产管理", "Scgl_Reg_FlAct", "菲林查询", Command::None, ""},
        {"库存管理", "Kcgl_Rpt_CppdMxAct", "成品盘点明细", Command::None, ""},
        {"库存管理", "Kcgl_Reg_PddAct", "盘点盈亏表", Command::None, ""},
        {"库存管理", "Kcgl_Reg_PkdAct", "成品入库明细", Command::None, ""},
        {"库存管理", "Kcgl_Rpt_StjgllMxAct", "明细", Command::None, ""},
        {"库存管理", "Kcgl_Rpt_TlmxAct", "生产退料明细", Command::None, ""},
        {"库存管理", "Kcgl_Rpt_STJGMXFrmAct", "明细", Command::None, ""},
        {"库存管理", "Kcgl_Rpt_KcCxAct", "库存查询", Command::None, ""},
        {"库存管理", "Kcgl_Rpt_PdmxAct", "材料盘点明细", Command::None, ""},
        {"库存管理", "Kcgl_Rpt_CprkMxAct", "成品入库明细", Command::None, ""},
        {"库存管理", "Kcgl_Rpt_CPbfMxAct", "成品报废明细", Command::None, ""},
        {"资金管理", "Rpt_BankAct", "银行明细", Command::None, ""},
        {"资金管理", "Rpt_ChenDuiAct", "库存票据明细", Command::None, ""},
        {"简洁版", "SimpleAct", "简洁版", Command::None, ""},
    };
    return defs;
}

QString TMainFrm::guardItemOf(const QString &actionName)
{
    // Gives an empty string when the action needs no other item's right.
    return guardItems().value(actionName);
}

// Leaves the session null, so the main constructor makes one of its own.
TMainFrm::TMainFrm(QWidget *parent) : TMainFrm(nullptr, parent) {}

// Takes a session that already exists or makes one. A given session becomes a child of this
// window, so the caller must not delete it, and its menus are attached later in takeLogin; a
// session made here gets the administration items at once. The parts are made in dependency order,
// and the availability pass comes last because it touches the banner, the strip, the menus and the
// session.
TMainFrm::TMainFrm(LoginSession *loggedIn, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("印刷专业软件"));
    setFont(uiFont(12));
    // The default way out, held in a variable so that it can be replaced. It asks the event loop
    // to end and then returns, so code after a call of endProgram still runs.
    endProgram = [] { QCoreApplication::exit(0); };
    // Every menu, drop-down and picker of the program opens wholly on the screen.
    widgets::KeepPopupsOnScreen(QCoreApplication::instance());

    // The rights tree looks up function actions by name while it is being built, and the menus
    // then place those same actions, so these three calls cannot change places.
    buildActions();
    buildRightsTree();
    buildMenus();

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientPnl"));
    auto *v = new QVBoxLayout(client);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    buildTopStrip();
    buildHeader();
    buildLeftStrip();
    v->addWidget(topPnl);
    v->addWidget(Panel1);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    ClientArea = new QMdiArea(client);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setBackground(QColor(0xF4, 0xF7, 0xFB));
    ClientArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ClientArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ClientArea->setFrameShape(QFrame::NoFrame);
    h->addWidget(LeftPnl);
    h->addWidget(ClientArea, 1);
    v->addLayout(h, 1);
    setCentralWidget(client);
    topPnl->setParent(client);
    Panel1->setParent(client);
    LeftPnl->setParent(client);

    // Two transparent buttons of the design lie outside the strip, behind it; they take no clicks.
    for (auto [member, name, left] : {std::tuple{&Image10, "Image10", 73}, std::tuple{&Image1, "Image1", 250}}) {
        // Both buttons are siblings of the top strip, and lower() puts them beneath it in the
        // stacking order. Their geometry, y 8 to 31, lies within the strip's 38 pixels, so the
        // strip covers them.
        auto *b = new TPictureButton(client);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 8, 23, 23);
        b->setClickable(false);
        b->lower();
        *member = b;
    }

    buildStatusBar();

#ifdef TAVREL_HAVE_CAPTION_BAR
    // The caption bar's close button ends the program at once, without the exit question.
    BuildMainCaptionBar(this, {}, {}, [this] { endNow(); });
    // The bar may be absent even in a build that supports it, in which case it adds no height.
    const int barHeight = MainCaptionBarParts.bar ? MainCaptionBarParts.bar->height() : 0;
    MaximizedFormArea = [this] { return formArea(); };
#else
    const int barHeight = 0;
#endif
    // The bar's height is added on top, so the area below it starts out at the same 687 pixels
    // with or without a caption bar. This size lasts until the first showEvent, which fits the
    // window to the screen.
    resize(949, 687 + barHeight);

    if (loggedIn) {
        m_session = loggedIn;
        m_session->setParent(this);
    } else {
        m_session = new LoginSession(
            {RightsItems.value(QStringLiteral("M_xtgl")), RightsItems.value(QStringLiteral("M_jsgl")),
             RightsItems.value(QStringLiteral("M_xgmm")), RightsItems.value(QStringLiteral("M_czrz"))},
            this);
        wireRightsMenu(*m_session->UserPowSetAUC, MainMenu1);
    }
    // The session reports back through these two callbacks, which capture this window. They are
    // set for a given session as well as for one made here, so a later login updates the header
    // and the rights in either case.
    m_session->afterLoginSuccess = [this] {
        showLoginInfo(m_session->UserPowSetAUC->CurrentUser.UserName, IsSuperUser);
    };
    m_session->applyUserRights = [this] { applyUserRights(); };

    // The idle counter: every key press, mouse move and activation in the program resets it.
    // The same application-wide filter places the strips' pictures and takes the notice's clicks.
    exitcontTmer = new QTimer(this);
    exitcontTmer->setObjectName(QStringLiteral("exitcontTmer"));
    // The timer is not restarted by activity; only the count goes back to zero. A count of n
    // therefore means more than n - 1 and at most n minutes without input: with the last key press
    // at second 50 of a minute, the count becomes 1 ten seconds later.
    exitcontTmer->setInterval(60 * 1000);
    connect(exitcontTmer, &QTimer::timeout, this, [this] { ++m_idleMinutes; });
    exitcontTmer->start();
    // Installed on the application, so eventFilter sees the events of all widgets in the main
    // thread, not just of this window. It comes after the strips and the status bar exist, because
    // the filter reads those members. The destructor removes it.
    qApp->installEventFilter(this);

    SetMainWindow(this);
    installPanelHost();
    // Last on purpose: the pass reads the session's handlers and sets the state of menus and
    // buttons made above.
    refreshActionAvailability();
}

TMainFrm::~TMainFrm()
{
    // Removed first, so that no event reaches the filter while the window's children are being
    // destroyed.
    qApp->removeEventFilter(this);
    // The globals are cleared only if they still point to this window, so destroying an older one
    // leaves its successor registered. The panel host captures this window and must not outlive
    // it.
    if (MainWindow() == this) {
        SetMainWindow(nullptr);
        SetNavigationPanelHost({});
#ifdef TAVREL_HAVE_CAPTION_BAR
        MaximizedFormArea = nullptr;
#endif
    }
}

// ---- actions and menus ----

void TMainFrm::buildActions()
{
    // A plain QObject serves as the list: the actions are its children and are found by object
    // name, and they are destroyed with the window.
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    const QList<FunctionActionDef> &defs = functionActionDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const FunctionActionDef &def = defs[i];
        auto *a = new QAction(QString::fromUtf8(def.caption), ActionList1);
        a->setObjectName(QString::fromLatin1(def.name));
        a->setProperty("category", QString::fromUtf8(def.category));
        // The lambda keeps the row's index, not a reference to the loop's variable. The index
        // stays valid because the table is static and is not changed after it is made.
        connect(a, &QAction::triggered, this, [this, i] { executeFunction(functionActionDefs()[i]); });
    }
}

QList<QAction *> TMainFrm::functionActions() const
{
    // Children come back in the order they were created, which is the order of the table; the
    // open-task menu relies on it.
    return ActionList1->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
}

void TMainFrm::buildRightsTree()
{
    auto functionAction = [this](const QString &name) {
        return ActionList1->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
    };
    // The catalogue is kept for later availability passes, while its menu, list and items are also
    // copied to members for quick lookup. The copies hold the same QAction pointers, so a state
    // changed through one is seen through the other.
    m_catalogue = std::make_unique<RightsCatalogue>(BuildRightsCatalogue(this, functionAction));
    MainMenu1 = m_catalogue->MainMenu1;
    ActionList2 = m_catalogue->ActionList2;
    RightsItems = m_catalogue->items;
}

void TMainFrm::buildMenus()
{
    auto fa = [this](const char *name) {
        return ActionList1->findChild<QAction *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };

    // The system menu under 期初设置. Its entries are the actions themselves, so they follow the
    // actions' enabled state (the user's rights and whether their windows exist).
    jcPop = new QMenu(this);
    jcPop->setObjectName(QStringLiteral("jcPop"));
    QMenu *settings = jcPop->addMenu(QStringLiteral("系统设置"));
    settings->addAction(fa("Base_CompanyInfoAct"));
    settings->addAction(fa("Base_SysSetAct"));
    settings->addSeparator();
    settings->addAction(fa("Base_YhglAct"));
    // The customer-rights entry shows only while the customer filter option is on; the action
    // itself stays in the rights tree.
    QAction *customerRights = fa("Base_SaleManQxAct");
    // A separate action that mirrors the original. Adding the original itself would tie their
    // visibility together, and showLoginInfo hides this entry whenever the customer filter is off.
    YwyItm = settings->addAction(customerRights->text());
    YwyItm->setObjectName(QStringLiteral("YwyItm"));
    YwyItm->setVisible(false);
    YwyItm->setEnabled(customerRights->isEnabled());
    connect(YwyItm, &QAction::triggered, customerRights, &QAction::trigger);
    // The enabled state and the tool tip are both copied, because refreshActionAvailability
    // changes them on the original and does not know this entry.
    connect(customerRights, &QAction::enabledChanged, YwyItm, &QAction::setEnabled);
    connect(customerRights, &QAction::changed, YwyItm, [this, customerRights] { YwyItm->setToolTip(customerRights->toolTip()); });
    settings->addSeparator();
    settings->addAction(fa("Base_BackupAct"));
    settings->addAction(fa("Base_MmxgAct"));
    CzrzMm = settings->addAction(QStringLiteral("操作日志"));
    CzrzMm->setObjectName(QStringLiteral("CzrzMm"));
    // Clicks M_czrz, as the log action does, and follows that action's state.
    QAction *log = fa("Base_OpLogAct");
    // Triggering the log action sends the click through executeFunction, so the guard M_czrz is
    // checked there as it is for other ways to the log.
    connect(CzrzMm, &QAction::triggered, log, &QAction::trigger);
    connect(log, &QAction::enabledChanged, CzrzMm, &QAction::setEnabled);
    connect(log, &QAction::changed, CzrzMm, [this, log] { CzrzMm->setToolTip(log->toolTip()); });
    QMenu *init = jcPop->addMenu(QStringLiteral("系统初始化"));
    init->addAction(fa("Base_QcYskAct"));
    init->addAction(fa("Base_QcYfkAct"));
    init->addAction(fa("Base_QcCwAct"));
    QMenu *approval = jcPop->addMenu(QStringLiteral("审核流程"));
    approval->addAction(fa("Base_Rpt_ShjdAct"));
    approval->addAction(fa("Base_Rpt_ShmbAct"));
    jcPop->addAction(fa("Base_SendMsgAct"));
    jcPop->addAction(fa("Base_Rpt_MsgListAct"));
    for (QMenu *m : {jcPop, settings, init, approval})
        m->setToolTipsVisible(true);

    // The template design menu under 报表设计.
    BbPop = new QMenu(this);
    BbPop->setObjectName(QStringLiteral("BbPop"));
    BbPop->setToolTipsVisible(true);
    QHash<QString, QMenu *> groups;
    for (const TemplateItem &t : templateItems()) {
        const QString path = QString::fromUtf8(t.group);
        // A path used before is found directly. Otherwise its levels are made one by one: for
        // "销售管理/送货单格式" the loop finds "销售管理" from earlier rows, creates "送货单格式" beneath it and
        // stores it under the full path, and the next two rows then hit it at once.
        QMenu *menu = groups.value(path);
        if (!menu) {
            const QStringList parts = path.split(QLatin1Char('/'));
            QMenu *parentMenu = BbPop;
            QString sofar;
            for (const QString &part : parts) {
                // The key is the path so far, not the bare part, so equal names under different
                // parents would remain different menus.
                sofar = sofar.isEmpty() ? part : sofar + QLatin1Char('/') + part;
                QMenu *m = groups.value(sofar);
                if (!m) {
                    m = parentMenu->addMenu(part);
                    m->setToolTipsVisible(true);
                    groups.insert(sofar, m);
                }
                parentMenu = m;
            }
            menu = parentMenu;
        }
        if (t.separatorBefore)
            menu->addSeparator();
        QAction *a = menu->addAction(QString::fromUtf8(t.caption));
        const QString file = QString::fromLatin1(t.file);
        // Marks the action as a template item. The passes that enable or disable templates find
        // them by this property, because a recursive search of the menu also returns separators
        // and the submenus' own actions.
        a->setProperty("templateFile", file);
        const QString caption = a->text();
        connect(a, &QAction::triggered, this, [file, caption] {
            // A missing template makes the item do nothing.
            const QString path = QDir(sys::programFolder()).filePath(QStringLiteral("ReportFile/") + file);
            // Three conditions are tested at the time of the click: the designer hook is set, the
            // user may design, and the template file exists. The file is looked for afresh, so a
            // template added while the program runs works at once.
            if (DesignReportTemplate && MainActionEnabled(ReportDesignRight) && QFileInfo::exists(path))
                DesignReportTemplate(path, caption);
        });
    }

    // The template items follow the design right as it changes.
    if (QAction *design = fa(ReportDesignRight))
        connect(design, &QAction::changed, this, [this, design] {
            // The search is recursive and therefore reaches the templates inside the submenus; the
            // property test leaves the submenus themselves enabled, so the user can still look
            // through them.
            for (QAction *a : BbPop->findChildren<QAction *>())
                if (a->property("templateFile").isValid())
                    a->setEnabled(design->isEnabled());
            showDesignButton(design->isEnabled());
        });

    // The user-report menu under 自定义报表.
    Custom_Pop = new QMenu(this);
    Custom_Pop->setObjectName(QStringLiteral("Custom_Pop"));
    Custom_Pop->setToolTipsVisible(true);
    N150 = Custom_Pop->addAction(QStringLiteral("自定义报表"));
    N150->setObjectName(QStringLiteral("N150"));
    connect(N150, &QAction::triggered, this, [] { OpenRegisteredWindow(QStringLiteral("TChoice_UserdefinedRptFrm")); });
    // One item per stored report, read again each time the menu opens.
    // Without the right to view user reports they are listed but cannot be opened.
    connect(Custom_Pop, &QMenu::aboutToShow, this, [this] {
        // The items are rebuilt first and their rights applied afterwards, since the rebuilding
        // makes the entries that the loop below has to switch.
        RebuildUserReportMenu(Custom_Pop, N150);
        const QAction *view = RightsItems.value(QStringLiteral("N962"));
        // A missing rights item counts as no permission here, so the reports stay listed but
        // disabled. This is stricter than the guard table, where a missing item imposes no
        // condition.
        const bool mayView = view && view->isEnabled();
        for (QAction *a : Custom_Pop->actions())
            if (a != N150 && !a->isSeparator())
                a->setEnabled(mayView);
    });

    // The open-task lists under 未清任务.
    WqPop = new QMenu(this);
    WqPop->setObjectName(QStringLiteral("WqPop"));
    WqPop->setToolTipsVisible(true);
    // The menu holds the actions themselves, so their enabled state and tool tips show here
    // without any further wiring.
    for (QAction *a : functionActions())
        if (a->property("category").toString() == QStringLiteral("未清任务"))
            WqPop->addAction(a);
}

void TMainFrm::executeFunction(const FunctionActionDef &def)
{
    const QString name = QString::fromLatin1(def.name);
    const QString target = QString::fromLatin1(def.target);
    // The guard is tested again at the moment of execution, apart from the action's enabled state,
    // so a command reached before the next availability pass is still refused. An unknown guard
    // item lets the command through, as it does in refreshActionAvailability.
    const QString guard = guardItems().value(name);
    if (!guard.isEmpty()) {
        QAction *item = RightsItems.value(guard);
        if (item && !item->isEnabled())
            return;
    }
    switch (def.command) {
    case Command::None:
        return;
    case Command::Window:
        OpenRegisteredWindow(target);
        return;
    case Command::Panel:
    case Command::PanelPlain:
        // Panel and PanelPlain open the same way and differ only in the flag handed on: true for
        // Panel, false for PanelPlain. An unregistered panel is passed over without a message.
        if (IsWindowRegistered(target))
            OpenNavigationPanel(target, def.command == Command::Panel);
        return;
    case Command::Calculator:
        openCalculator();
        return;
    case Command::ClickItem:
        // Triggering the item leaves the rights decision with the item itself, whose handler
        // belongs to the user-control component.
        if (QAction *item = RightsItems.value(target))
            item->trigger(); // a disabled item does nothing
        return;
    case Command::SendMessage:
        newInternalMessage();
        return;
    case Command::Backup:
        if (BackupDatabase)
            BackupDatabase();
        return;
    case Command::DesignMenu:
        // The menu opens beneath the banner's design button even when the command came from
        // somewhere else, so the button has to exist by then.
        PopupMenu(BbPop, Image4);
        return;
    }
}

void TMainFrm::openCalculator()
{
#ifdef TAVREL_HAVE_CALCULATOR
    // Made on first use and kept as a child of the window, so later openings reuse the same
    // calculator object.
    if (!m_calculator) {
        m_calculator = new widgets::Calculator(this);
        m_calculator->setObjectName(QStringLiteral("RxCalculator1"));
    }
    m_calculator->setWindowTitle(QStringLiteral("计算器"));
    DialogService::current().execModal(m_calculator);
#endif
}

void TMainFrm::newInternalMessage()
{
    const QString cls = QStringLiteral("TUserDefine_SendMsgEdtFrm");
    // Gets the editor before it is shown, so that the new message can be prepared first; opening
    // it afterwards shows a window that is ready for input. When no editor can be had, nothing
    // happens.
    QWidget *editor = EnsureRegisteredWindow(cls);
    if (!editor)
        return;
    // The editor prepares a new message (query opened, record appended, its buttons set) in
    // its startNewMessage() slot.
    if (editor->metaObject()->indexOfMethod("startNewMessage()") >= 0)
        QMetaObject::invokeMethod(editor, "startNewMessage", Qt::DirectConnection);
    OpenRegisteredWindow(cls);
}

// Answers whether a command has something to act on, without regard to the user's rights. The
// switch mirrors the one in executeFunction, so a new command has to be added to both.
bool TMainFrm::functionAvailable(const FunctionActionDef &def) const
{
    const QString target = QString::fromLatin1(def.target);
    switch (def.command) {
    // A row without a command has no target that could be missing, so it counts as available and
    // keeps its caption as tool tip; executeFunction returns at once for it.
    case Command::None:
        return true;
    case Command::Window:
    case Command::Panel:
    case Command::PanelPlain:
    case Command::SendMessage:
        return IsWindowRegistered(target);
    case Command::Calculator:
#ifdef TAVREL_HAVE_CALCULATOR
        return true;
#else
        return false;
#endif
    case Command::ClickItem: {
        // Two things are needed: the item in the rights tree and a handler in the user-control
        // component. With M_xtgl in the tree but no OpenUserList set, the user action is therefore
        // not available. Targets other than the four tested here need the item alone.
        if (!RightsItems.value(target))
            return false;
        TQuvUserDefine *uc = m_session ? m_session->UserPowSetAUC : nullptr;
        if (!uc)
            return false;
        if (target == QLatin1String("M_xtgl"))
            return bool(uc->OpenUserList);
        if (target == QLatin1String("M_xgmm"))
            return bool(uc->OpenChangePassword);
        if (target == QLatin1String("M_czrz"))
            return bool(uc->OpenLogViewer);
        if (target == QLatin1String("M_jsgl"))
            return bool(uc->OpenRoleList);
        return true;
    }
    case Command::Backup:
        // Follows the hook at the time of the call, which is why a hook set later needs another
        // availability pass.
        return bool(BackupDatabase);
    case Command::DesignMenu:
        return bool(DesignReportTemplate);
    }
    return false;
}

void TMainFrm::refreshActionAvailability()
{
    const QList<FunctionActionDef> &defs = functionActionDefs();
    // The actions by name, read once: a search of the list for each of its some three hundred
    // actions cost more than the rest of the pass.
    QHash<QString, QAction *> byName;
    // The first action of a name wins, which matches what findChild returns for the same name
    // elsewhere in this window.
    for (QAction *a : functionActions())
        if (!byName.contains(a->objectName()))
            byName.insert(a->objectName(), a);
    for (const FunctionActionDef &def : defs) {
        QAction *a = byName.value(QString::fromLatin1(def.name));
        if (!a)
            continue;
        // Availability and rights are worked out separately. Say the list
        // TStora_RecMater_ListDetailFrm is registered but N52 is disabled: available is true, yet
        // Kcgl_Reg_LLDAct is switched off by its guard.
        const bool available = functionAvailable(def);
        // An administration window reached under no item of its own needs that item's right.
        const QString guard = guardItems().value(a->objectName());
        QAction *guardItem = guard.isEmpty() ? nullptr : RightsItems.value(guard);
        SetActionAvailable(a, available && (!guardItem || guardItem->isEnabled()));
        // The tip depends on availability alone. An action that is off for want of a right keeps
        // its caption, and does not claim that the window is missing.
        a->setToolTip(available ? a->text() : NotAvailableTip);
    }
    CzrzMm->setEnabled(MainActionEnabled(QStringLiteral("Base_OpLogAct")));

    // A designed template prints on every workstation: designing is the right of 报表设计.
    const bool mayDesign = MainActionEnabled(ReportDesignRight);
    // The banner's 报表设计 opens the same menu: without the right it is greyed and says why.
    showDesignButton(mayDesign);
    // Both the user's right and the designer hook matter, but in different ways: the right sets
    // the enabled state, the hook chooses the tool tip.
    for (QAction *a : BbPop->findChildren<QAction *>()) {
        if (a->property("templateFile").isValid()) {
            a->setEnabled(mayDesign);
            a->setToolTip(DesignReportTemplate ? a->text() : NotAvailableTip);
        }
    }
    const bool reports = IsWindowRegistered(QStringLiteral("TChoice_UserdefinedRptFrm"));
    // Defining user reports is a right of its own: a report names any function or view.
    const QAction *design = RightsItems.value(QStringLiteral("N963"));
    // The report definition window must be registered and the item N963 must exist and be enabled;
    // a tree without that item leaves the entry off.
    N150->setEnabled(reports && design && design->isEnabled());
    N150->setToolTip(reports ? N150->text() : NotAvailableTip);

    const bool userSet = IsWindowRegistered(QStringLiteral("TSyst_UserSetFrm"));
    Image3->setToolTip(userSet ? QStringLiteral("输入法设置") : NotAvailableTip);

    for (int n = 0; n < 7; ++n) {
        QAction *a = MainAction(QString::fromLatin1(stripEntries[n].action));
        // The strip entries are not actions themselves, so the state of the action behind each is
        // read here and shown as a tip. The plain button and its highlighted twin get the same
        // one.
        const QString tip = a && a->isEnabled() ? QString::fromUtf8(stripEntries[n].caption) : NotAvailableTip;
        LeftImg[n]->setToolTip(tip);
        LeftImgHi[n]->setToolTip(tip);
    }

    // Done after the function actions have their final state for this pass, so a catalogue whose
    // items carry such actions sees the new state.
    RefreshCatalogueAvailability(*m_catalogue);
}

// Called from the availability pass and also whenever the design action changes, so the banner
// button follows the right between two passes.
void TMainFrm::showDesignButton(bool mayDesign)
{
    // The banner's 报表设计 opens the design menu: without the right it is greyed and says why.
    if (!Image4)
        return;
    Image4->setEnabled(mayDesign);
    Image4->setToolTip(mayDesign ? QStringLiteral("报表设计") : QStringLiteral("没有报表设计的权限"));
}

void TMainFrm::applyUserRights()
{
    // The rights pass switches the items of the rights tree and the actions they carry; actions
    // under no item keep their design state. Availability is kept apart, so it is re-applied.
    if (!applyComponentRights(*m_session->UserPowSetAUC) && rightsApplier)
        rightsApplier();
    // Must follow the rights pass, because the guards are judged by the enabled state of the
    // rights items that the pass has just set.
    refreshActionAvailability();
}

// ---- layout ----

void TMainFrm::buildTopStrip()
{
    topPnl = new QWidget(this);
    topPnl->setObjectName(QStringLiteral("topPnl"));
    topPnl->setFixedHeight(38);
    // The picture is made 2560 pixels wide once and is clipped by the strip, so resizing the
    // window repaints no gradient. As the first child it lies beneath the logo, the buttons and
    // the key hints created after it.
    MainTopImg = pictureLabel(topPnl, "MainTopImg", {2560, 38}, [] { return bannerPicture(2560); });
    MainTopImg->setGeometry(0, 0, 2560, 38);
    Image2 = pictureLabel(topPnl, "Image2", {150, 38}, bannerLogoPicture);

    // Pointers to the members let one loop create the five buttons; the order must be that of
    // bannerButtons. The buttons get no picture, because bannerPicture has already painted their
    // labels at the same positions.
    TPictureButton **members[5] = {&XsImg, &Image3, &Image4, &UserDefineImg, &WqImg};
    for (int i = 0; i < 5; ++i) {
        auto *b = new TPictureButton(topPnl);
        b->setObjectName(QString::fromLatin1(bannerButtons[i].name));
        b->setGeometry(bannerButtons[i].left, 8, bannerButtons[i].width, 23);
        *members[i] = b;
    }
    XsImg->setToolTip(QStringLiteral("期初设置"));
    Image4->setToolTip(QStringLiteral("报表设计"));
    UserDefineImg->setToolTip(QStringLiteral("自定义报表"));
    WqImg->setToolTip(QStringLiteral("未清任务"));
    connect(XsImg, &TPictureButton::clicked, this, [this] { PopupMenu(jcPop, XsImg); });
    connect(Image3, &TPictureButton::clicked, this,
            [] { OpenRegisteredWindow(QStringLiteral("TSyst_UserSetFrm")); });
    // The click goes through the design action and not straight to the menu, so it follows the
    // same path as other callers of that action: executeFunction, then PopupMenu.
    connect(Image4, &TPictureButton::clicked, this, [] { ExecuteMainAction(ReportDesignRight); });
    connect(UserDefineImg, &TPictureButton::clicked, this, [this] { PopupMenu(Custom_Pop, UserDefineImg); });
    connect(WqImg, &TPictureButton::clicked, this, [this] { PopupMenu(WqPop, WqImg); });

    Label2 = new QLabel(QStringLiteral("快捷键说明:  F1 帮助  F3  历史价格  F4 计算器"), topPnl);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(uiFont(12));
    QPalette pal = Label2->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    Label2->setPalette(pal);
    // Sized where the strip places it (its first resize, when the window is laid out to be
    // shown): measuring the text here would load the strip's face before the login window.
}

void TMainFrm::buildHeader()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(97);
    // As in the top strip, one wide picture lies at the back and the labels and buttons created
    // later stand in front of it.
    Image13 = pictureLabel(Panel1, "Image13", {2560, 97}, [] { return headerBackground(2560); });
    Image13->setGeometry(0, 0, 2560, 97);
    TopImg = pictureLabel(Panel1, "TopImg", {380, 97}, headerLogo);
    TopImg->move(0, 0);
    Image14 = pictureLabel(Panel1, "Image14", {170, 97}, headerSheets);

    Label1 = new QLabel(QStringLiteral("当前用户:Admin    类型:普通用户 "), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(uiFont(12));
    Label1->setStyleSheet(QStringLiteral("color:#1F4E79"));
    Label1->setGeometry(404, 70, 330, 18);

    PhoneLbl = new QLabel(Panel1);
    PhoneLbl->setObjectName(QStringLiteral("PhoneLbl"));
    PhoneLbl->setFont(uiFont(12));
    PhoneLbl->setStyleSheet(QStringLiteral("color:#3A6EA5"));
    PhoneLbl->setGeometry(404, 50, 330, 18);
    PhoneLbl->hide(); // shown when a support number is configured

    // The link's address is only a placeholder: QLabel does not open links by itself unless told
    // to, and the handler below ignores the address and opens the document in the program folder.
    Label7 = new QLabel(QStringLiteral("<a href=\"doc\" style=\"color:#1F4E79\">专业版模块说明</a>"), Panel1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setFont(uiFont(12));
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Label7->setGeometry(92, 74, 120, 18);
    connect(Label7, &QLabel::linkActivated, this, [] {
        // The module description opens in its own program; a missing document gives no message.
        sys::shellOpen(QDir(sys::programFolder()).filePath(QStringLiteral("Sql.doc")));
    });

    Image9 = new TPictureButton(Panel1);
    Image9->setObjectName(QStringLiteral("Image9"));
    Image9->setPicture([] { return headerButton(QStringLiteral("帮助"), false); });
    Image9->resize(52, 62);
    Image9->setToolTip(QStringLiteral("帮助"));
    connect(Image9, &TPictureButton::clicked, this, [] { ShowHelp(QStringLiteral("WELCOME.htm")); });
    ExitImg = new TPictureButton(Panel1);
    ExitImg->setObjectName(QStringLiteral("ExitImg"));
    ExitImg->setPicture([] { return headerButton(QStringLiteral("退出"), true); });
    ExitImg->resize(52, 62);
    ExitImg->setToolTip(QStringLiteral("退出"));
    // Goes through closeEvent and therefore asks before leaving, unlike the caption bar's close
    // button, which calls endNow directly.
    connect(ExitImg, &TPictureButton::clicked, this, &QWidget::close);
}

void TMainFrm::buildLeftStrip()
{
    LeftPnl = new QWidget(this);
    LeftPnl->setObjectName(QStringLiteral("LeftPnl"));
    LeftPnl->setFixedWidth(174);
    // The background is 1600 pixels high and fixed in place, so it is painted once and simply
    // clipped by shorter windows.
    LeftBackImg = pictureLabel(LeftPnl, "LeftBackImg", {174, 1600}, [] { return stripBackground(1600); });
    LeftBackImg->setGeometry(0, 0, 174, 1600);
    for (int n = 0; n < 7; ++n) {
        const StripEntry &e = stripEntries[n];
        const QString caption = QString::fromUtf8(e.caption);
        auto *plain = new TPictureButton(LeftPnl);
        plain->setObjectName(QStringLiteral("LeftImg%1").arg(n + 1));
        // The caption is captured by value, because the picture is painted on first show, long
        // after this loop's variables are gone.
        plain->setPicture([caption] { return stripPicture(caption, false); });
        plain->setGeometry(StripLeft, e.top, StripWidth, StripHeight);
        auto *twin = new TPictureButton(LeftPnl);
        twin->setObjectName(QStringLiteral("LeftImg%1").arg(n + 1) + QLatin1Char('1'));
        twin->setPicture([caption] { return stripPicture(caption, true); });
        // The highlighted twin lies one pixel further right over the same place. Exactly one of
        // the two is meant to be shown, and the twins start hidden, so no module is selected at
        // first.
        twin->setGeometry(StripLeft + 1, e.top, StripWidth, StripHeight);
        twin->hide();
        LeftImg[n] = plain;
        LeftImgHi[n] = twin;
        // Only the plain button is connected. A click on the highlighted twin does nothing, so the
        // module already selected is not opened again.
        connect(plain, &TPictureButton::clicked, this, [this, n] {
            if (LeftImg[n]->isVisible())
                selectStripEntry(n + 1);
        });
    }
}

void TMainFrm::selectStripEntry(int n)
{
    // Entry numbers run from 1 to 7. Anything outside that range is ignored, and so is the entry
    // that is already selected, recognised by its hidden plain button.
    if (n < 1 || n > 7 || LeftImg[n - 1]->isHidden())
        return;
    for (int i = 0; i < 7; ++i) {
        // One pass both clears the old selection and sets the new one. For n = 3 the index 2 shows
        // its highlighted twin, and the other six show their plain buttons.
        LeftImg[i]->setVisible(i != n - 1);
        LeftImgHi[i]->setVisible(i == n - 1);
    }
    // The highlight is switched before the action runs and stays even if the action opens nothing.
    ExecuteMainAction(QString::fromLatin1(stripEntries[n - 1].action));
}

int TMainFrm::selectedStripEntry() const
{
    // Asks isHidden and not isVisible, since a child of a window that is not yet shown counts as
    // not visible even though it was never hidden. The result 0 means that no entry is selected.
    for (int i = 0; i < 7; ++i)
        if (!LeftImgHi[i]->isHidden())
            return i + 1;
    return 0;
}

void TMainFrm::buildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const int widths[3] = {300, 300, 200};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(StatusBar1);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFixedWidth(widths[i]);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(3, 0, 3, 0);
        StatusBar1->addWidget(l);
        StatusPanels[i] = l;
    }
    setStatusBar(StatusBar1);

    // The message notice lies over the status bar's right end: its text, then the icon.
    MsgPnl = new QWidget(StatusBar1);
    MsgPnl->setObjectName(QStringLiteral("MsgPnl"));
    // The panel is a child of the status bar but is not added to its layout, so it can lie over
    // the right end. placeMessagePanel has to move it after each change of size.
    MsgPnl->setFixedSize(134, 16);
    MsgPnl->setCursor(Qt::PointingHandCursor);
    MsgLbl = new QLabel(MsgPnl);
    MsgLbl->setObjectName(QStringLiteral("MsgLbl"));
    MsgLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The text takes 134 - 18 = 116 pixels and the icon the last 16, which leaves a gap of 2
    // between them.
    MsgLbl->setGeometry(0, 0, 134 - 18, 16);
    MsgLbl->setStyleSheet(QStringLiteral("color:#B00000"));
    FlashImg = new TPictureButton(MsgPnl);
    FlashImg->setObjectName(QStringLiteral("FlashImg"));
    FlashImg->setPicture(envelopePicture());
    FlashImg->setGeometry(134 - 16, 0, 16, 16);
    MsgCheckTm = new QTimer(this);
    MsgCheckTm->setObjectName(QStringLiteral("MsgCheckTm"));
    // Only prepared here; afterLogin starts it, so no query for messages is made before a user is
    // known.
    MsgCheckTm->setInterval(30 * 1000);
    connect(MsgCheckTm, &QTimer::timeout, this, [this] { checkNewMessages(); });
    ImgFlashTm = new QTimer(this);
    ImgFlashTm->setObjectName(QStringLiteral("ImgFlashTm"));
    ImgFlashTm->setInterval(500);
    // Each tick of half a second toggles the icon, so one blink takes a second. showMessageNotice
    // starts and stops the timer.
    connect(ImgFlashTm, &QTimer::timeout, this, [this] { FlashImg->setVisible(FlashImg->isHidden()); });
}

void TMainFrm::placeMessagePanel()
{
    // Keeps 4 pixels to the right edge and centres the panel vertically. Raising it is needed
    // because the status bar's own labels are its siblings.
    MsgPnl->move(StatusBar1->width() - MsgPnl->width() - 4, (StatusBar1->height() - MsgPnl->height()) / 2);
    MsgPnl->raise();
}

void TMainFrm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeMessagePanel();
}

bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // This part only observes: the count is reset and the event goes on to its receiver, so the
    // filter changes nothing about normal input.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::ApplicationActivate:
        m_idleMinutes = 0;
        break;
    default:
        break;
    }
    if (event->type() == QEvent::Resize) {
        // The strips are plain widgets without a layout, so their right-hand parts are placed here
        // when a strip changes its size. The status bar is watched as well, since it can be
        // resized apart from the main window's own resizeEvent.
        if (watched == StatusBar1) {
            placeMessagePanel();
        } else if (watched == topPnl) {
            const int w = topPnl->width();
            // The text is measured here, and first of all, because both positions below depend on
            // its width.
            Label2->adjustSize();
            Label2->move(w - Label2->width() - 10, (38 - Label2->height()) / 2);
            // The logo stands 20 pixels left of the key hints but not left of 440, which keeps it
            // clear of the last banner button ending at 425. With a strip of 1000 and hints 300
            // wide, the hints go to 690 and the logo to 690 - 150 - 20 = 520.
            Image2->move(std::max(440, Label2->x() - Image2->width() - 20), 0);
        } else if (watched == Panel1) {
            const int w = Panel1->width();
            // Placed from right to left, each from the one before. At a width of 1280 the exit
            // button goes to 1216, the help button to 1156 and the sheets to 1156 - 170 - 20 =
            // 966; in a narrow window the sheets stop at 380 + 340 = 720.
            ExitImg->move(w - 12 - ExitImg->width(), 16);
            Image9->move(ExitImg->x() - 8 - Image9->width(), 16);
            Image14->move(std::max(TopImg->width() + 340, Image9->x() - Image14->width() - 20), 0);
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && (watched == MsgPnl || watched == MsgLbl)) {
        // The message list; a double click on the icon itself does nothing.
        OpenRegisteredWindow(QStringLiteral("TUserDefine_SendMsgFrm"));
        // The event is consumed here, so it does not travel on from the label to its panel, which
        // would pass this same test again and open the list twice.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::installPanelHost()
{
    SetNavigationPanelHost([this](QWidget *panel, bool showLogo) {
        QMdiSubWindow *keep = nullptr;
        // Goes over a copy of the list, so closing a window inside the loop does not disturb it.
        // At most one panel remains, the one asked for if it is already open.
        for (QMdiSubWindow *sub : ClientArea->subWindowList()) {
            if (sub->widget() == panel)
                keep = sub;
            else
                sub->close(); // frees the panel; its next opening makes a new one
        }
        if (!keep) {
            // A frameless subwindow, later shown maximized, makes the panel fill the client area
            // like a page. Deletion on close is what frees the panel when another one takes its
            // place.
            keep = ClientArea->addSubWindow(panel, Qt::SubWindow | Qt::FramelessWindowHint);
            keep->setAttribute(Qt::WA_DeleteOnClose);
            keep->setObjectName(panel->objectName() + QStringLiteral("Sub"));
        }
        keep->showMaximized();
        ClientArea->setActiveSubWindow(keep);
        // In this style the panel decides about the banner's logo; in another style the logo is
        // left as it is.
        if (NavigationStyle == QStringLiteral("导航式"))
            Image2->setVisible(showLogo);
    });
}

QRect TMainFrm::formArea() const
{
    // The lower edge of the top strip in screen coordinates, so a caption bar or a window border
    // above it is already accounted for.
    const QPoint topLeft = topPnl->mapToGlobal(QPoint(0, topPnl->height()));
    const QRect frame = frameGeometry();
    // QRect::bottom() is one less than top + height, hence the + 1. With a frame ending at bottom
    // 1049 and the strip's edge at y 70, the height is 1050 - 70 = 980, reaching exactly to the
    // frame's last row.
    return QRect(frame.left(), topLeft.y(), frame.width(), frame.bottom() + 1 - topLeft.y());
}

// The banner buttons stand at y 8 in a strip 38 high, so 30 pixels below a button's top is the
// strip's lower edge, and the menu opens there without covering the banner.
void TMainFrm::PopupMenu(QMenu *menu, QWidget *picture)
{
    // Just below the picture: its top-left corner, 30 pixels lower, wherever the window is.
    menu->popup(picture->mapToGlobal(QPoint(0, 30)));
}

// ---- start, login and messages ----

bool TMainFrm::startProgram(const QString &programFolder)
{
    // The actions are refreshed whether or not the start succeeded, so the menus reflect what the
    // session has set up by then.
    const bool ok = m_session->start(programFolder);
    refreshActionAvailability();
    return ok;
}

TQuvUserControl::AdminItemPaths TMainFrm::adminItemPaths()
{
    // Read from the tree's definition, without making the tree.
    auto path = [](const QString &key) {
        QStringList out;
#ifdef TAVREL_HAVE_RIGHTS_CATALOGUE
        // Rows are in tree order, a parent before its children, with a depth starting at 0. The
        // walk runs backwards: it finds the key, then takes each next row of smaller depth as the
        // parent. With A at depth 0, B at 1 and C at 2, asking for C gives C, B, A. At depth 0
        // nothing more is added, and an unknown key gives an empty list.
        const QList<RightsItemDef> rows = RightsTreeDefinition();
        int depth = -1;
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            if (depth < 0 && rows[i].key == key) {
                out << key;
                depth = rows[i].depth;
            } else if (depth > 0 && rows[i].depth < depth) {
                out << rows[i].key;
                depth = rows[i].depth;
            }
        }
#else
        // The reduced tree has a single branch, so the path is fixed; it must match what
        // BuildRightsCatalogue creates.
        out << key << QStringLiteral("S1") << QStringLiteral("N12");
#endif
        return out;
    };
    return {path(QStringLiteral("M_xtgl")), path(QStringLiteral("M_jsgl")), path(QStringLiteral("M_xgmm")),
            path(QStringLiteral("M_czrz"))};
}

bool TMainFrm::takeLogin()
{
    // For a session that was handed to the constructor: the administration items and the rights
    // tree are attached now. If that fails, nothing else is done and the caller gets false.
    // Otherwise the user's texts come first, then the rights, then the work that follows a login.
    if (!m_session->attachMenus({RightsItems.value(QStringLiteral("M_xtgl")), RightsItems.value(QStringLiteral("M_jsgl")),
                                 RightsItems.value(QStringLiteral("M_xgmm")), RightsItems.value(QStringLiteral("M_czrz"))},
                                MainMenu1))
        return false;
    showLoginInfo(m_session->UserPowSetAUC->CurrentUser.UserName, IsSuperUser);
    applyUserRights();
    afterLogin();
    return true;
}

bool TMainFrm::runLogin()
{
    // Unlike takeLogin, this does not set the texts or the rights itself; those are left to the
    // callbacks given to the session in the constructor.
    if (!m_session->runLogin())
        return false;
    afterLogin();
    return true;
}

void TMainFrm::afterLogin()
{
    postStockWarning();
    // Zero makes the first check count from the beginning of the inbox, so messages that arrived
    // before this login are announced too.
    m_seenMessageId = 0;
    // The first check is made directly, since the timer would deliver it only after 30 seconds.
    checkNewMessages();
    MsgCheckTm->start();
}

bool TMainFrm::startAndLogin(const QString &programFolder)
{
    // The login is not attempted when the start has failed.
    return startProgram(programFolder) && runLogin();
}

void TMainFrm::showLoginInfo(const QString &userName, bool superUser)
{
    StatusPanels[0]->setText(QStringLiteral("【") + CompanyName + QStringLiteral("】"));
    // The server's time from the login day on, kept current.
    ShowServerTime(StatusPanels[1], LoginDate);
    // The notice panel gets the same colour as the status bar beneath it. Filling has to be turned
    // on for both, because a child widget does not paint its palette's background by default.
    for (QWidget *w : {static_cast<QWidget *>(StatusBar1), MsgPnl}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, BottomPanelColor);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    Label1->setText(QStringLiteral("当前用户:") + userName +
                    (superUser ? QStringLiteral(" 类型:超级用户") : QStringLiteral(" 类型:普通用户")));
    // The option is read at login, so the customer-rights entry appears or disappears with the
    // next call of this method.
    YwyItm->setVisible(CustomerFilterOn);
}

void TMainFrm::postStockWarning()
{
    // Without an open connection the warning is left out silently, and the login goes on.
    db::Connection *con = CommonConnection();
    if (!con || !con->isOpen())
        return;
    // The day's warning is a notice on top of the stock warning list: a failure to write it
    // does not stand in the way of the login.
    try {
        msg::PostStockWarning(*con, LoginUserId, LoginDate, WorkstationName);
    } catch (const db::DbError &) {
    }
}

int TMainFrm::unreadMessageCount(const QString &userId, int afterId)
{
    // The result -1 stands for "cannot be counted", as distinct from 0 for no new messages; it is
    // returned without an open connection or when the message table has no columns to read.
    // Database errors of the count itself pass on to the caller.
    db::Connection *con = CommonConnection();
    if (!con || !con->isOpen())
        return -1;
    if (con->tableColumns(QStringLiteral("Base_SendMsgMaster")).isEmpty())
        return -1;
    return msg::CountInbox(*con, userId, afterId);
}

void TMainFrm::showMessageNotice(int count)
{
    // The old count is kept to tell new messages from fewer ones. The stored count is never
    // negative, so the -1 of a count that could not be made is treated like 0.
    const int before = m_noticeCount;
    m_noticeCount = std::max(count, 0);
    if (count <= 0) {
        MsgLbl->clear();
        ImgFlashTm->stop();
        // The blink timer may have stopped in its hidden half, so the icon is shown explicitly and
        // stays steady.
        FlashImg->show();
        return;
    }
    // The tone sounds only when the count rises: going from 2 to 3 plays it, going from 3 to 2
    // just changes the text.
    if (count > before)
        sys::SoundService::play(sys::SoundService::toneForOption(Option(QStringLiteral("XsCbm1"))));
    MsgLbl->setText(QString::number(count) + QStringLiteral("条未读信息    "));
    ImgFlashTm->start();
}

void TMainFrm::resetMessageNotice()
{
    if (db::Connection *con = CommonConnection(); con && con->isOpen() && !LoginUserId.isEmpty()) {
        try {
            // Remembers the newest message as seen. If its number is 120, the next check counts
            // only those after 120, so the notice does not return for messages already there. On a
            // database error the earlier number is kept.
            m_seenMessageId = msg::LastInboxId(*con, LoginUserId);
        } catch (const db::DbError &) {
            // Without the table there is nothing to count later either.
        }
    }
    showMessageNotice(0);
}

void TMainFrm::checkNewMessages()
{
    int count = -1;
    try {
        count = unreadMessageCount(LoginUserId, m_seenMessageId);
    } catch (const db::DbError &e) {
        // A lost connection is the next statement's to report; the notice waits for the next round.
        qWarning("message notice: %s", qPrintable(e.message()));
        return;
    }
    // The notice is touched only on a change, so an unchanged count neither restarts the blinking
    // nor repeats the tone every 30 seconds.
    if (count != m_noticeCount)
        showMessageNotice(count);
}

// ---- showing, keys and closing ----

void TMainFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window is shown again after being hidden or restored; the placement and the opening of the
    // sales panel belong to the first time only, so the user's size and panel are kept later.
    if (m_shown)
        return;
    m_shown = true;
    if (QScreen *s = screen()) {
        const QRect g = s->geometry();
        // Covers the screen from its top-left corner but leaves 30 pixels free at the bottom.
        setGeometry(g.left(), g.top(), g.width(), g.height() - 30);
    }
    // The sales panel; no strip entry is highlighted until the user picks one.
    ExecuteMainAction(QStringLiteral("Xtdh_xsMAct"));
}

void TMainFrm::keyPressEvent(QKeyEvent *event)
{
    // Only a bare F4 opens the calculator, so combinations such as Alt+F4 keep their usual
    // meaning.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
        ExecuteMainAction(QStringLiteral("Base_CalculatorAct"));
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    // Set by endNow. A close event that arrives while the program is already ending is accepted
    // without asking the question again.
    if (m_ending) {
        event->accept();
        return;
    }
    if (!AskYesNo(QStringLiteral("你确定退出系统吗？"))) {
        event->ignore();
        return;
    }
    event->accept();
    // Called after the event is accepted, and directly, so the program ends even if other windows
    // are still open.
    endNow();
}

void TMainFrm::endNow()
{
    // Set before the call, because endProgram may itself cause close events for this window.
    m_ending = true;
    if (endProgram)
        endProgram();
}

// ---------------------------------------------------------------------------------------------

TMainFrm *FullMainWindow()
{
    // Gives null when no main window is set and also when the registered one is of another class,
    // so callers have to test the result.
    return qobject_cast<TMainFrm *>(MainWindow());
}

void RefreshMainWindowActions()
{
    // For code that registers windows or sets hooks after the main window exists; without a full
    // main window it does nothing.
    if (TMainFrm *w = FullMainWindow())
        w->refreshActionAvailability();
}
