/*
 * Turns a ship into a tree of its parts and keeps that tree in step while nodes are moved, dropped
 * or lose their part. Each node carries the bare address of the ship or of one part, and its kind
 * is worked out from the object at that address. The parts must therefore be alive whenever a kind
 * is asked for; once parts are freed, RemoveLostNodes has to run first. OutlineOf saves the
 * nesting of masts and sails as indices, which BuildShipTree reads back, and KeyOf and NodeOfKey
 * do the same for a single node.
 */
#include "ShipTree.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <vector>

#include "Ship.h"
#include "Text1252.h"

namespace {

// The root carries only a ship and the nodes below it only a part, so one of the two addresses is
// null on every node built here.
constexpr int ShipRole = Qt::UserRole;
constexpr int PartRole = Qt::UserRole + 1;

void AddExpandedNodes(QTreeWidgetItem& node, std::vector<QTreeWidgetItem*>& expanded) {
  if (node.isExpanded()) expanded.push_back(&node);
  for (int i = 0; i < node.childCount(); ++i) AddExpandedNodes(*node.child(i), expanded);
}

// `part` must not be null: the root carries no part, so null would match it. FindPartNode rules
// that out.
QTreeWidgetItem* FindPartNodeBelow(QTreeWidgetItem& node, const tShipPart* part) {
  if (NodeObject(&node).Part == part) return &node;
  for (int i = 0; i < node.childCount(); ++i)
    if (QTreeWidgetItem* found = FindPartNodeBelow(*node.child(i), part)) return found;
  return nullptr;
}

}  // namespace

// Data that was not set reads as a null pointer, so a null node or a foreign one gives an empty
// result instead of failing.
tShipNode NodeObject(const QTreeWidgetItem* node) {
  if (!node) return {};
  return {static_cast<tShip*>(node->data(0, ShipRole).value<void*>()),
          static_cast<tShipPart*>(node->data(0, PartRole).value<void*>())};
}

// dynamic_cast reads the object itself, so a node whose part is freed must not come here. A null
// part passes through every cast and ends as None.
tTreeNodeKind NodeKind(const QTreeWidgetItem* node) {
  const tShipNode object = NodeObject(node);
  if (object.Ship) return tTreeNodeKind::Ship;
  if (dynamic_cast<const tSail*>(object.Part)) return tTreeNodeKind::Sail;
  if (dynamic_cast<const tMast*>(object.Part)) return tTreeNodeKind::Mast;
  if (dynamic_cast<const tHull*>(object.Part)) return tTreeNodeKind::Hull;
  if (dynamic_cast<const tRudder*>(object.Part)) return tTreeNodeKind::Rudder;
  return tTreeNodeKind::None;
}

tMast* NodeMast(const QTreeWidgetItem* node) { return dynamic_cast<tMast*>(NodeObject(node).Part); }

tSail* NodeSail(const QTreeWidgetItem* node) { return dynamic_cast<tSail*>(NodeObject(node).Part); }

// A negative index appends. The parent owns the new node, and only masts and sails can be renamed
// in place.
QTreeWidgetItem* AddPartNode(QTreeWidgetItem& parent, tShipPart& part, int index) {
  // The hull and rudder have fixed texts; a loaded ship does not even name them before its rebuild.
  const bool fixedText = dynamic_cast<const tHull*>(&part) || dynamic_cast<const tRudder*>(&part);
  const QString text = dynamic_cast<const tHull*>(&part)     ? QStringLiteral("Hull")
                       : dynamic_cast<const tRudder*>(&part) ? QStringLiteral("Rudder")
                                                             : FromWindows1252(part.Name);
  auto* node = new QTreeWidgetItem({text});
  // Stored as void* made from a tShipPart*, the very type NodeObject casts back to; a void* made
  // from a derived pointer need not give the same address.
  node->setData(0, PartRole, QVariant::fromValue(static_cast<void*>(&part)));
  if (!fixedText) node->setFlags(node->flags() | Qt::ItemIsEditable);
  parent.insertChild(index < 0 ? parent.childCount() : index, node);
  return node;
}

// Adds a root without clearing the tree. OutlineOf and NodeOfKey take the first top-level node for
// the ship, so the tree should be empty before this. Outline entries that do not fit the ship are
// skipped, and the loops at the end place what they leave over.
QTreeWidgetItem* BuildShipTree(QTreeWidget& tree, tShip& ship, const tShipOutline& outline) {
  auto* root = new QTreeWidgetItem(&tree, {FromWindows1252(ship.Name)});
  root->setData(0, ShipRole, QVariant::fromValue(static_cast<void*>(&ship)));
  root->setFlags(root->flags() | Qt::ItemIsEditable);

  QTreeWidgetItem* hullNode = ship.Hull ? AddPartNode(*root, *ship.Hull) : nullptr;
  if (ship.Rudder) AddPartNode(hullNode ? *hullNode : *root, *ship.Rudder);

  // The outline's nodes where they fit the ship; a parent always comes before what hangs under it.
  std::vector<QTreeWidgetItem*> mastNodes(ship.Masts.size(), nullptr);
  std::vector<bool> sailPlaced(ship.Sails.size(), false);
  // Gives -1 for a mast that is not in the ship, null included; placedMast turns that into no
  // node.
  const auto mastIndex = [&ship](const tMast* mast) {
    for (std::size_t i = 0; i < ship.Masts.size(); ++i)
      if (ship.Masts[i].get() == mast) return static_cast<int>(i);
    return -1;
  };
  const auto placedMast = [&mastNodes](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < mastNodes.size() ? mastNodes[static_cast<std::size_t>(index)] : nullptr;
  };
  for (const tOutlineNode& node : outline) {
    if (node.Index < 0) continue;
    const auto index = static_cast<std::size_t>(node.Index);
    if (node.Kind == tOutlineNode::tKind::Mast) {
      // An index out of range or already placed is skipped, so the first entry for a mast wins.
      if (index >= ship.Masts.size() || mastNodes[index]) continue;
      const tMast& mast = *ship.Masts[index];
      QTreeWidgetItem* parent = node.Parent < 0 ? root : placedMast(node.Parent);
      // Under another mast an entry counts only if that mast is already placed and really supports
      // this one: mast 2 with parent 0 needs mast 0 as its SupportingMast. With parent -1 it goes
      // under the root whatever it stands on.
      if (!parent || (node.Parent >= 0 && mastIndex(mast.SupportingMast) != node.Parent)) continue;
      mastNodes[index] = AddPartNode(*parent, *ship.Masts[index]);
    } else {
      if (index >= ship.Sails.size() || sailPlaced[index]) continue;
      tSail& sail = *ship.Sails[index];
      QTreeWidgetItem* parent = placedMast(node.Parent);
      // A sail has to hang under its own mast; with any other parent it is left to the last loop.
      if (!parent || mastIndex(sail.Mast) != node.Parent) continue;
      AddPartNode(*parent, sail);
      sailPlaced[index] = true;
    }
  }
  // The rest as loaded: every mast directly under the root, also one that stands on another mast.
  for (std::size_t m = 0; m < ship.Masts.size(); ++m)
    if (!mastNodes[m]) mastNodes[m] = AddPartNode(*root, *ship.Masts[m]);
  // Runs after the mast loop, when every mast has a node, so only a sail whose mast is not in the
  // ship stays out of the tree.
  for (std::size_t s = 0; s < ship.Sails.size(); ++s) {
    if (sailPlaced[s]) continue;
    if (QTreeWidgetItem* mastNode = placedMast(mastIndex(ship.Sails[s]->Mast))) AddPartNode(*mastNode, *ship.Sails[s]);
  }
  return root;
}

namespace {

// Gives parts.size() when the part is not found, an index that the range checks of BuildShipTree
// and NodeOfKey reject.
template <class tPart>
std::size_t IndexIn(const std::vector<std::unique_ptr<tPart>>& parts, const tShipPart* part) {
  std::size_t i = 0;
  while (i < parts.size() && parts[i].get() != part) ++i;
  return i;
}

// Writes a parent before its children, the order BuildShipTree relies on. Mast 0 carrying sail 1
// and then mast 2 gives (Mast, 0, -1), (Sail, 1, 0), (Mast, 2, 0). Hull and rudder are neither
// written nor searched for children.
void AddOutline(const QTreeWidgetItem& node, int parent, const tShip& ship, tShipOutline& outline) {
  for (int i = 0; i < node.childCount(); ++i) {
    const QTreeWidgetItem& child = *node.child(i);
    const tTreeNodeKind kind = NodeKind(&child);
    const tShipPart* part = NodeObject(&child).Part;
    if (kind == tTreeNodeKind::Mast) {
      const int index = static_cast<int>(IndexIn(ship.Masts, part));
      outline.push_back({tOutlineNode::tKind::Mast, index, parent});
      AddOutline(child, index, ship, outline);
    } else if (kind == tTreeNodeKind::Sail) {
      outline.push_back({tOutlineNode::tKind::Sail, static_cast<int>(IndexIn(ship.Sails, part)), parent});
    }
  }
}

}  // namespace

tShipOutline OutlineOf(const QTreeWidget& tree, const tShip& ship) {
  tShipOutline outline;
  if (const QTreeWidgetItem* root = tree.topLevelItem(0)) AddOutline(*root, -1, ship, outline);
  return outline;
}

// The key holds an index and no address, so it can still find its node after ship and tree are
// built anew, provided the parts keep their order.
tTreeNodeKey KeyOf(const tShip& ship, const QTreeWidgetItem* node) {
  const tTreeNodeKind kind = NodeKind(node);
  const tShipPart* part = NodeObject(node).Part;
  if (kind == tTreeNodeKind::Mast) return {kind, IndexIn(ship.Masts, part)};
  if (kind == tTreeNodeKind::Sail) return {kind, IndexIn(ship.Sails, part)};
  return {kind, 0};
}

QTreeWidgetItem* NodeOfKey(const QTreeWidget& tree, const tShip& ship, const tTreeNodeKey& key) {
  const tShipPart* part = nullptr;
  switch (key.Kind) {
    case tTreeNodeKind::Ship: return tree.topLevelItem(0);
    case tTreeNodeKind::Hull: part = ship.Hull.get(); break;
    case tTreeNodeKind::Rudder: part = ship.Rudder.get(); break;
    case tTreeNodeKind::Mast: part = key.Index < ship.Masts.size() ? ship.Masts[key.Index].get() : nullptr; break;
    case tTreeNodeKind::Sail: part = key.Index < ship.Sails.size() ? ship.Sails[key.Index].get() : nullptr; break;
    case tTreeNodeKind::None: break;
  }
  return FindPartNode(tree, part);
}

QTreeWidgetItem* FindPartNode(const QTreeWidget& tree, const tShipPart* part) {
  if (!part) return nullptr;
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    if (QTreeWidgetItem* found = FindPartNodeBelow(*tree.topLevelItem(i), part)) return found;
  return nullptr;
}

// `parent` must not be the node or lie below it. The index counts the children after the node is
// taken out: with A, B, C, moving A to 2 gives B, C, A, and 3 is cut to 2.
void MoveNode(QTreeWidgetItem& node, QTreeWidgetItem& parent, int index) {
  QTreeWidget* tree = node.treeWidget();
  // Read before the node is taken out, because the tree then picks another current item.
  const bool current = tree && tree->currentItem() == &node;
  // The view keeps the expansion, not the nodes: taken out, they would come back collapsed.
  std::vector<QTreeWidgetItem*> expanded;
  AddExpandedNodes(node, expanded);

  QTreeWidgetItem* oldParent = node.parent();
  if (oldParent)
    oldParent->takeChild(oldParent->indexOfChild(&node));
  else if (tree)
    tree->takeTopLevelItem(tree->indexOfTopLevelItem(&node));
  parent.insertChild(index < 0 ? parent.childCount() : std::min(index, parent.childCount()), &node);

  // Expansion can only be set on nodes that are in a tree, so this waits until after the
  // insertion.
  for (QTreeWidgetItem* item : expanded) item->setExpanded(true);
  parent.setExpanded(true);
  if (current) tree->setCurrentItem(&node);
}

// Deleting a node deletes its children too, so a node whose part still exists must be moved out
// from under a lost one beforehand. The root carries no part and stays.
void RemoveLostNodes(QTreeWidget& tree, const tShip& ship) {
  // Only addresses are compared: what a lost node carried is freed.
  std::vector<const void*> parts = {ship.Hull.get(), ship.Rudder.get()};
  for (const auto& mast : ship.Masts) parts.push_back(mast.get());
  for (const auto& sail : ship.Sails) parts.push_back(sail.get());
  std::vector<QTreeWidgetItem*> lost;
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    const void* part = (*it)->data(0, PartRole).value<void*>();
    if (part && std::find(parts.begin(), parts.end(), part) == parts.end()) lost.push_back(*it);
  }
  // Children before their parents: a node deleted with its parent must not be deleted again.
  for (auto node = lost.rbegin(); node != lost.rend(); ++node) delete *node;
}

// Gives the node that would become the parent, or null when the drop is refused. A drop on a sail
// counts as one on its mast.
QTreeWidgetItem* DropTarget(const QTreeWidgetItem* dragged, QTreeWidgetItem* under) {
  if (!dragged || !under || under == dragged) return nullptr;
  QTreeWidgetItem* target = NodeSail(under) ? under->parent() : under;
  if (NodeSail(dragged)) return NodeMast(target) ? target : nullptr;
  const tMast* mast = NodeMast(dragged);
  // The root, the hull and the rudder cannot be dragged.
  if (!mast) return nullptr;
  if (NodeKind(target) == tTreeNodeKind::Ship) return target;
  const tMast* onto = NodeMast(target);
  // Refuses a loop of masts standing on each other. `onto` equals `mast` when a mast is dropped on
  // one of its own sails, which the first test does not catch.
  if (!onto || onto == mast || StandsOn(*onto, *mast)) return nullptr;
  return target;
}
