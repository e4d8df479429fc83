#pragma once
// Our own layout calculator's rules (the program tavrel-layoutcalc): it reads the parameter line
// the windows write and works out how a flat rectangular product is laid out on the press sheet
// cut from the material sheet. Boxes and bags with a height, several shapes and web printing
// need rules the parameter line does not carry: they get no layout, with the reason.
#include <QString>
#include <QStringList>

namespace layoutcalc {

struct Job
{
    QString machine;               // "|": none given
    QString quantity;
    double materialWidth = 0;      // cm
    double materialLength = 0;     // cm
    bool web = false;
    QStringList size;              // the product size's figures (0, 2 or 3 of them)
};

// Reads the parameter line (with its quotes); false with a reason when it is not one.
bool ParseParameterLine(const QString &line, Job *job, QString *error);

struct Layout
{
    bool ok = false;
    QString reason;                // why there is no layout
    double materialWidth = 0, materialLength = 0; // cm
    double pressWidth = 0, pressLength = 0;       // cm
    int cuts = 0;                  // press sheets cut from one material sheet (a × b)
    int ups = 0;                   // products on one press sheet
    QString machine;
};

// kind: "box", "poly" or "bag"; sizeUnit: the unit of the product size ("mm" or "cm"); machine
// maxima in cm (0: none known, the material sheet is the limit). Tries a × b pieces of the
// material sheet (1 to 4 each way, floored to 0.1 cm) with the products in a grid in the better
// orientation and no margins; keeps the most products per material sheet, then fewer cuts, then
// fewer pieces across.
Layout Solve(const Job &job, const QString &kind, const QString &sizeUnit, double machineMaxWidth,
             double machineMaxLength);

// The result file's text (section BagNestParam).
QString ResultText(const Layout &l);

} // namespace layoutcalc
