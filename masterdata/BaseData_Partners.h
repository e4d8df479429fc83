#pragma once
// Customer and supplier cards and their lists. The two pairs differ only by table, fields and
// captions, so each pair is one configured card and one configured list.
#include "core/BaseDataEdtFrm.h"
#include "core/BaseDataListFrm.h"
#include "masterdata/PostingRules.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include <QMap>
#include <QPointer>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QTabWidget;
namespace db {
class DataSet;
class Query;
}
namespace widgets {
class CategoryTree;
class DataGrid;
class DbEdit;
} // namespace widgets

namespace partners {
struct PartnerConfig;
const PartnerConfig &Config(PartnerKind kind);
} // namespace partners

class TPartnerCardFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    TPartnerCardFrm(partners::PartnerKind kind, QWidget *parent = nullptr);

    // The pages "概览", "联系人", "地址", "财务".
    enum Page { OverviewPage, ContactsPage, AddressesPage, FinancePage };
    QTabWidget *PageCtl = nullptr;
    QComboBox *CategoryCmb = nullptr;
    // The shared drop-down grid and list box of the boxes filled by choosing.
    widgets::DataGrid *sListGrd = nullptr;
    QListWidget *sListBox = nullptr;
    // The contacts and addresses of the partner on show, edited in memory and saved with it.
    db::Query *ContactQry = nullptr;
    db::Query *AddressQry = nullptr;
    widgets::DataGrid *ContactGrd = nullptr;
    widgets::DataGrid *AddressGrd = nullptr;
    QPushButton *MainContactBtn = nullptr;
    QPushButton *MainAddressBtn = nullptr;
    QAction *ContactAddAct = nullptr, *ContactDelAct = nullptr, *AddressAddAct = nullptr, *AddressDelAct = nullptr;

    // The edits by field name (line edits; memos and check boxes by widget name).
    widgets::DbEdit *edit(const QString &field) const;
    QWidget *fieldWidget(const QString &field) const;
    // Chooses a category: the row takes it, and a row without a code its next code.
    void chooseCategory(const QString &categoryId);
    void reloadCategories();
    // Moves a customer waiting for review to "客户".
    void audit();
    // Opens a page; false (and the page stays) when it may not open now.
    bool openPage(int page);
    // The page the card opens at on its next show (the overview after it).
    int StartPage = OverviewPage;
    // Reads the children of the code in the code box and fills each list up to six rows.
    void loadChildren();
    // Copies the current contact (address) into the partner's main contact (company address).
    void setMainContact();
    void setMainAddress();
    // Shows the drop-down of a box (its field name); choosing a row writes the partner.
    void showDropDown(const QString &field);
    // The supplier name's type-ahead: the names in use that contain the typed text.
    void supplierNameTyped();
    // Writes the drop-down's current row into the partner and hides the drop-down.
    void acceptDropDown();
    void hideDropDowns();
    // Whether a code and a currency may still be changed (not while the partner is in use).
    void applyInUseLock();
    // Saves the partner with its contacts and addresses; false when refused or failed.
    bool save();
    // A stored partner shows read-only to a user without the right to modify partners of the
    // kind: nothing is typed, picked or saved (a new one is typed as the add right allows).
    void applyModifyRight();
    bool isReadOnly() const { return m_readOnly; }

protected:
    void onFormShow() override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildPages();
    void remove();
    void addChildRow(db::Query *q);
    void deleteChildRow(db::Query *q);
    void fillToSix(db::Query *q);
    void openNewEntryEditor(int drop);
    QString code() const;
    partners::PartnerKind m_kind;
    QList<widgets::DbEdit *> m_edits;
    QMap<QString, QWidget *> m_fields;
    QString m_childrenOf; // the code the children were read for
    bool m_childrenRead = false;
    bool m_filling = false;
    bool m_readOnly = false;
    bool m_auditing = false;
    // The code the last class choice proposed: a later choice of another class proposes anew
    // while the code still reads so (a code typed by hand stays).
    QString m_proposedCode;
    int m_page = 0;
};

// Opens the registered partner card cls modally on the partner whose keyField is code, at page
// (TPartnerCardFrm::Page). Nothing when the code is empty, the card not registered or the
// partner not found.
void OpenPartnerCard(const QString &cls, const QString &keyField, const QString &code, int page = TPartnerCardFrm::OverviewPage);

// Opens the registered partner card cls modally on a new partner: the card's records are read
// again and a record inserted before it shows. Nothing when the card is not registered.
void OpenNewPartnerCard(const QString &cls);

// The picture ("→") a bill's header shows beside a partner's code, added at the end of cell: a
// click opens card cls (OpenPartnerCard) on the partner whose keyField the bill's current row holds.
QToolButton *AddPartnerCardPicture(QHBoxLayout *cell, QWidget *parent, const char *name, db::DataSet *bill,
                                   const QString &cls, const QString &keyField, int page = TPartnerCardFrm::OverviewPage);

class TBaseData_CustomerCard_DocuFrm : public TPartnerCardFrm
{
    Q_OBJECT
public:
    explicit TBaseData_CustomerCard_DocuFrm(QWidget *parent = nullptr);
};

class TBaseData_SupplierCard_DocuFrm : public TPartnerCardFrm
{
    Q_OBJECT
public:
    explicit TBaseData_SupplierCard_DocuFrm(QWidget *parent = nullptr);
};

class TPartnerListFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    TPartnerListFrm(partners::PartnerKind kind, TPartnerCardFrm *card, QWidget *parent = nullptr);
    ~TPartnerListFrm() override;

    QFrame *TreePnl = nullptr;
    widgets::CategoryTree *SortTree = nullptr;
    db::Query *TreeQry = nullptr;
    QLineEdit *SearchEdt = nullptr;
    QToolButton *SortBtn = nullptr; // simple edition: "设置分类信息"

    // The open list of a kind (the latest one opened), or nullptr.
    static TPartnerListFrm *openList(partners::PartnerKind kind);
    // The selected category: id and name, empty when none.
    std::pair<QString, QString> selectedCategory() const;
    void filterByCategory(const QString &code);
    void filterByName(const QString &text);
    void reloadRows() override;
    // The filter command: the filter dialog's criteria, and for customers the visibility rule,
    // run as one statement.
    ListFilterResult runFilter();
    // The code-table editor of the categories, then the tree read again.
    void editCategories();

protected:
    void onFormShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    partners::PartnerKind m_kind;
};

class TBaseData_CustomerCard_ListRepFrm : public TPartnerListFrm
{
    Q_OBJECT
public:
    explicit TBaseData_CustomerCard_ListRepFrm(QWidget *parent = nullptr);
};

class TBaseData_SupplierInformation_ListFrm : public TPartnerListFrm
{
    Q_OBJECT
public:
    explicit TBaseData_SupplierInformation_ListFrm(QWidget *parent = nullptr);
};
