#pragma once
// A chart beside a report's grid: bars, pies and lines over figures the report already holds.
// Qt Charts draws no 3D; the "立体图" look is a shaded, gradient style, "平面图" flat colours.

#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

class QChart;
class QChartView;

namespace widgets {

struct ChartItem {
  QString label;
  double value = 0;
};

struct ChartSeries {
  QString name;
  QList<double> values;  // one per category
  QColor color = {};     // invalid: the theme's colour
  bool visible = true;   // a hidden series keeps its figures and draws nothing
};

class ChartPanel : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { None, Bars, Pie, Line };

  explicit ChartPanel(QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const;
  // "立体图" (true) or "平面图" (false); redraws what is shown.
  void setDepth(bool shaded);
  bool depth() const { return depth_; }
  // Value marks on bars, slices and points.
  void setMarks(bool shown);
  bool marks() const { return marks_; }
  // Pie slices largest first (else in the order given).
  void setSortedSlices(bool sorted);
  // The legend under the chart (shown unless turned off).
  void setLegendVisible(bool shown);
  bool legendVisible() const { return legend_; }
  // Titles of the category (x) and value (y) axes of bars and lines; empty: none.
  void setAxisTitles(const QString& categoryTitle, const QString& valueTitle);
  QString categoryAxisTitle() const { return axisXTitle_; }
  QString valueAxisTitle() const { return axisYTitle_; }
  // The grid lines of the value axis (shown unless turned off).
  void setGridVisible(bool shown);
  bool gridVisible() const { return grid_; }
  // Shows or hides one series of bars or lines; its figures stay.
  void setSeriesVisible(int index, bool shown);
  bool seriesVisible(int index) const;
  // The title of the value axis alone (the category axis keeps its title).
  void setValueAxisTitle(const QString& title);

  void showBars(const QStringList& categories, const QList<ChartSeries>& series);
  void showLines(const QStringList& categories, const QList<ChartSeries>& series);
  // Slices of zero or negative value cannot be drawn as a share and are left out.
  void showPie(const QList<ChartItem>& items);
  void clear();

  Kind kind() const { return kind_; }
  // What is shown, in drawing order (hidden series included; see seriesVisible).
  QStringList categories() const { return categories_; }
  QList<ChartSeries> series() const { return series_; }
  QList<ChartItem> slices() const { return slices_; }
  // The text a slice or bar carries when marks are on ("label 12.5 (25.0%)" for a slice).
  QStringList markTexts() const;

  QChart* chart() const;
  QChartView* view() const { return view_; }
  // The chart drawn into an image of the given size (print, export, checks without a screen).
  QImage render(const QSize& size) const;

 signals:
  // A bar (series, category) or a slice (0, slice index in drawing order) was clicked.
  void itemClicked(int seriesIndex, int index);

 private:
  void redraw();
  void drawBars(bool lines);
  void drawPie();
  // Shrinks the pie so that the marks around it fit in the plot area beside it.
  void fitPie();
  void fitCategoryLabels();

  QChartView* view_ = nullptr;
  Kind kind_ = Kind::None;
  bool depth_ = false;
  bool marks_ = true;
  bool sorted_ = true;
  bool legend_ = true;
  bool grid_ = true;
  QString title_;
  QString axisXTitle_;
  QString axisYTitle_;
  QStringList categories_;
  QList<ChartSeries> series_;
  QList<ChartItem> givenSlices_;
  QList<ChartItem> slices_;
};

// Formats a figure for a mark: up to two decimals, no trailing zeros.
QString chartNumber(double value);

}  // namespace widgets
