#pragma once
// The ship tree editor: the ship's composition edited through the tree treeShip.
//
// tShipTreeWidget is the tree as the user handles it. It turns mouse and keys into the editor's
// gestures and leaves every outcome to tTreeEditor:
//
//   left press            selects the node, then MousePressed
//   right press           selects the node under the pointer, then MousePressed
//   press and move        on a mast or sail node, past the platform's drag distance: a drag; the
//                         node it would go under is outlined and the pointer shows whether it may;
//                         near the top or bottom edge the tree scrolls
//   release               ends the drag with DragDropped (Escape cancels it: DragCancelled)
//   F2, slow second click renames in place (not the hull and rudder); the text goes to NodeEdited
//   Delete                DeletePressed
//   menu key              ContextMenuRequested at the selected node

#include <QPersistentModelIndex>
#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

#include "ShipDocument.h"
#include "ShipTree.h"

class QAction;
class QMenu;
class tPrompter;

class tShipTreeWidget final : public QTreeWidget {
  Q_OBJECT

 public:
  explicit tShipTreeWidget(QWidget* parent = nullptr);

  bool Dragging() const { return mDrag == tDrag::Dragging; }
  // The width that shows every node's text in full (px): indentation, frame and room for the
  // vertical scroll bar included.
  int NamesWidth() const;

 signals:
  // `pos` in viewport coordinates; the press has already selected the node under it.
  void MousePressed(Qt::MouseButton button, const QPoint& pos);
  void DragStarted();
  void DragDropped(Qt::MouseButton button, const QPoint& pos);
  void DragCancelled();
  void NodeEdited(QTreeWidgetItem* node, const QString& text);
  void DeletePressed();
  void KeySelected();  // the keyboard made another node current
  void ContextMenuRequested(const QPoint& globalPos);

 protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  friend class tNodeNameDelegate;
  enum class tDrag { None, Armed, Dragging };

  void CommitName(const QModelIndex& index, const QString& text);
  void ShowDropTarget(const QPoint& pos);
  void ScrollWhileDragging();
  void EndDrag();

  tDrag mDrag = tDrag::None;
  QPoint mPressPos;                   // viewport coordinates
  QPoint mDragPos;                    // viewport coordinates, the pointer's last place in a drag
  QTimer mDragScroll;
  QPersistentModelIndex mDropTarget;  // outlined while dragging
};

// tTreeEditor: the ship tree and its popup menu. A press shows the pressed node's panel (a right
// press opens the popup too); a drop moves the dragged sail or mast; an edited text renames. Every
// change of the ship goes through the ship's own structural edits (tShip::DeleteMast, MoveSail...),
// then the editor rebuilds the model, shows the selected node's panel (PanelRequested) and reports
// the edit with the tree's new arrangement to the document: one undo step, and the 3D view follows.
// A replaced ship gets a new tree, arranged as the document's outline says.
class tTreeEditor final : public QObject {
  Q_OBJECT

 public:
  // `window` parents the popup menu and the boxes.
  tTreeEditor(tShipDocument& document, tPrompter& prompter, QWidget& window);

  // Delete a mast, every mast standing on it (directly or not) and all their sails, or one sail,
  // with their nodes; mast IDs are renumbered. Parts that are not in the ship are left alone.
  void DeleteMast(tMast* M);
  void DeleteSail(tSail* S);
  // Re-hang a sail on the mast of MastNode, or seat a mast on the mast or ship of TargetNode,
  // moving what it carries along; then rebuild. Refused moves change nothing.
  void MoveSail(QTreeWidgetItem* SailNode, QTreeWidgetItem* MastNode);
  void MoveMast(QTreeWidgetItem* MastNode, QTreeWidgetItem* TargetNode);
  // The root node selected and its panel shown.
  void SelectRoot();
  // The node carrying `part` selected and its panel shown; a part with no node changes nothing.
  void SelectPart(const tShipPart* part);

  tShipTreeWidget* treeShip;
  bool DraggingSail = false;  // a sail or mast node is being dragged
  QMenu* poptreeShip;
  QAction* popNewmast;
  QMenu* popNewsail;
  QAction* popCourse;
  QAction* popSquaresail;
  QAction* N3;
  QAction* popGaffsail;
  QAction* popLateenSail;
  QAction* popStaysail;
  QAction* popJib;
  QAction* N2;
  QAction* popDelete;

 signals:
  // The panel of the selected node is to be shown (and filled) now.
  void PanelRequested();

 public slots:
  void treeShipMouseDown(Qt::MouseButton Button, const QPoint& Pos);
  void treeShipMouseUp(Qt::MouseButton Button, const QPoint& Pos);
  void treeShipEdited(QTreeWidgetItem* Node, const QString& S);
  void popNewmastClick();
  void popNewCourseClick();
  void popNewSquareSailClick();
  void popNewGaffsailClick();
  void popNewLateenSailClick();
  void popNewStaySailClick();
  void popNewJibSailClick();
  void popDeleteClick();

 private:
  // The popup of the selected node at `globalPos`, with its items enabled for the node's kind.
  void PopupTreeMenu(const QPoint& globalPos);
  void AddNewSail(int Kind);
  // The model is rebuilt: shows the selected node's panel and reports the edit `what`.
  void ShowTreeEdit(tShipChanges changes, const QString& what);
  void OnShipAboutToBeReplaced();
  void OnShipReplaced(tShipDocument::tReplace how);

  tShipDocument& mDocument;
  tPrompter& mPrompter;
  QWidget& mWindow;
  tTreeNodeKey mSelectedKey;  // the node selected before the ship was replaced
};
