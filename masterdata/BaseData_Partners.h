#pragma once
// Customer and supplier cards and their lists. The two pairs differ only by table, fields and
// captions, so each pair is one configured card and one configured list.
#include "core/BaseDataEdtFrm.h"
#include "core/BaseDataListFrm.h"
#include "masterdata/PostingRules.h"
#include <QPointer>

class QComboBox;
class QLineEdit;
namespace db {
class Query;
}
namespace widgets {
class CategoryTree;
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

    QComboBox *CategoryCmb = nullptr;
    // The edits by field name.
    widgets::DbEdit *edit(const QString &field) const;
    // Chooses a category: the row takes it, and a row without a code its next code.
    void chooseCategory(const QString &categoryId);
    void reloadCategories();
    // Moves a customer waiting for review to "客户".
    void audit();

protected:
    void onFormShow() override;

private:
    void save();
    void remove();
    partners::PartnerKind m_kind;
    QList<widgets::DbEdit *> m_edits;
};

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

    // The open list of a kind (the latest one opened), or nullptr.
    static TPartnerListFrm *openList(partners::PartnerKind kind);
    // The selected category: id and name, empty when none.
    std::pair<QString, QString> selectedCategory() const;
    void filterByCategory(const QString &code);
    void filterByName(const QString &text);
    void reloadRows();
    // After the filter command: only the customers the user may see stay in the list.
    void restrictToVisibleCustomers();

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
