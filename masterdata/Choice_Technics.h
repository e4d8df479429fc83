#pragma once
// The process pickers. TChoice_Technics1Frm ticks several processes of the catalogue and gives
// each one of its priced variants; its rows are the user's working rows in SelGx, prepared at
// every showing for this user and this session. TChoice_Technics2Frm is the simple edition's
// form of it, limited to one production phase. TChoice_TechnicsFrm picks one priced variant of
// one process.
#include "core/FormatSelFrm.h"
#include <QList>
#include <QVariantMap>

namespace db {
class Query;
}

struct TechnicsVariant
{
    QString name; // gxprice.fstrGxName2
    QString note; // gxprice.fstr1 (its pricing method)
};

class TChoice_Technics1Frm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_Technics1Frm(QWidget *parent = nullptr);

    db::Query *GxbQry = nullptr;
    // Set by the caller: booklet-type products are offered the variants for booklets.
    bool SampleBook = false;
    // The simple edition's phase ("印前", "印刷", "印后"; anything else: all three).
    QString ProcessPhase;

    // The priced variants of a process offered to this picker.
    QList<TechnicsVariant> variants(const QString &process) const;
    // A click in the tick column of a row: untick (and forget the variant), or tick and take
    // the only variant there is.
    void TickRow(int row);
    // Gives the current row the chosen variant.
    void ChooseVariant(const TechnicsVariant &v);
    // The variants of the current (ticked) row as a list under its name cell.
    void ShowVariantList();
    // The drop-down list of variants (hidden until used).
    widgets::DataGrid *sListGrd = nullptr;
    // The ticked rows: fstrGxName, Fstrtype, Fstr1, Fstr2.
    QList<QVariantMap> tickedRows() const;

protected:
    void showEvent(QShowEvent *event) override;
    void onFormShow() override;
    int tickColumn() const { return m_tickColumn; }

    explicit TChoice_Technics1Frm(bool simpleForm, QWidget *parent);

private:
    void prepareRows();
    QString variantSql() const;
    int nameColumn() const { return m_tickColumn + 1; }
    bool currentRowTicked() const;
    // The name cell's "..." button shows on ticked rows only.
    void showChooseButton();
    void variantListChosen();
    int m_tickColumn = 0;
    bool m_simpleForm = false;
};

class TChoice_Technics2Frm : public TChoice_Technics1Frm
{
    Q_OBJECT
public:
    explicit TChoice_Technics2Frm(QWidget *parent = nullptr);
};

class TChoice_TechnicsFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_TechnicsFrm(QWidget *parent = nullptr);

    db::Query *TeamQry = nullptr;
    QString ProcessName; // the line's process (full edition)

protected:
    void showEvent(QShowEvent *event) override;
};

void RegisterTechnicsPickers();
