#pragma once
// tSailsPanel: the "Sails" page, every sail group of the ship at hand while sailing. A row per
// group, under the mast its first sail stands on: the group's name (its sails in the tooltip),
// a trim bar standing on the group's true trim with its value (a span when the sails differ),
// and the reef state ("Set", "1 reef", ..., "Furled") as far as the group's sails reef. Above
// the rows, "Brace all yards" and "Ease all sheets" trim every square sail or every
// fore-and-aft sail at once. Trims here keep the sails as they are reefed or furled.

#include <QObject>
#include <QString>
#include <vector>

#include "ShipDocument.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QSlider;
class QWidget;
class tShipView;
struct tGroupTrim;

// A group's trim as a bar's label shows it: "15 °", or "-30..15 °" when its sails differ.
QString GroupTrimText(const tGroupTrim& trim);

class tSailsPanel final : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls into `page`.
  tSailsPanel(tShipDocument& document, tShipView& view, QWidget& page);

  struct tGroupRow {
    int Group;
    QLabel* Name;
    QSlider* Trim;  // deg
    QLabel* Value;
    QComboBox* Reef;  // each item's data is its reef state
  };
  // One row per sail group, by mast.
  const std::vector<tGroupRow>& Rows() const { return mRows; }
  const tGroupRow* RowOfGroup(int group) const;

  QSlider* tbBraceAll;  // deg: every square sail
  QSlider* tbEaseAll;   // deg: every fore-and-aft sail
  QLabel* lblBraceAll;
  QLabel* lblEaseAll;
  QScrollArea* scrGroups;

 public slots:
  // The rows made anew for the ship's sail groups.
  void Rebuild();
  // Every bar, label and reef list moved to the ship's trims and reef states, changing nothing.
  void ShowTrueValues();

 signals:
  // A trim or reef state was changed here: the other controls show it.
  void SailsWorked();

 private:
  void TrimGroup(int group, int angleDeg);
  void ReefGroup(int group, int state);
  void BraceAll(bool squareRigged, int angleDeg);
  // The view and the instruments after a change of the sails.
  void ShowWorked();

  tShipDocument& mDocument;
  tShipView& mView;
  QWidget* mRowsWidget;
  QGridLayout* mGrid;
  std::vector<tGroupRow> mRows;
  bool mFilling = false;  // set while the panel moves its own controls
};
