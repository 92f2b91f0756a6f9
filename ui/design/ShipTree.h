#pragma once
// The nodes of the ship tree `treeShip`: every node carries the ship or one of its parts, and
// its kind is the class of what it carries (ship, hull, rudder, mast or sail).
//
//   root            the ship, text = the ship's name
//     Hull          the hull
//       Rudder      the rudder
//     <mast>        one node per mast; a loaded ship has them all directly under the root,
//       <sail>      the editor hangs a new or moved mast under the mast it stands on
//       <mast>
//
// A sail node always hangs under the node of its mast, and a mast node under the root or under
// the node of the mast it stands on.

#include <cstddef>

#include "ShipOutline.h"

class QTreeWidget;
class QTreeWidgetItem;
class tMast;
class tSail;
class tShip;
class tShipPart;

struct tShipNode {
  tShip* Ship = nullptr;      // set on the root only
  tShipPart* Part = nullptr;  // set on every other node
};

enum class tTreeNodeKind { None, Ship, Hull, Rudder, Mast, Sail };

tShipNode NodeObject(const QTreeWidgetItem* node);
tTreeNodeKind NodeKind(const QTreeWidgetItem* node);
tMast* NodeMast(const QTreeWidgetItem* node);  // none unless the node carries a mast
tSail* NodeSail(const QTreeWidgetItem* node);  // none unless the node carries a sail

// Fills an empty tree with the whole ship and returns the root. Node texts are the names decoded
// from Windows-1252. A ship read from a file may lack a hull or a rudder: the missing part gets
// no node, and a rudder without hull hangs under the root. The masts and sails are arranged as
// `outline` says where it fits the ship (a sail under its mast's node, a mast under the root or
// the node of the mast it stands on); the rest as loaded: each mast directly under the root, its
// sails under it in the order of Sails.
QTreeWidgetItem* BuildShipTree(QTreeWidget& tree, tShip& ship, const tShipOutline& outline = {});

// The tree's arrangement of the ship's masts and sails.
tShipOutline OutlineOf(const QTreeWidget& tree, const tShip& ship);

// A node named by what it carries: its kind and the part's place in its list, which a ship read
// back from its file text keeps.
struct tTreeNodeKey {
  tTreeNodeKind Kind = tTreeNodeKind::None;
  std::size_t Index = 0;
};
tTreeNodeKey KeyOf(const tShip& ship, const QTreeWidgetItem* node);
// The node the key names in the tree of `ship`; none when that part is gone.
QTreeWidgetItem* NodeOfKey(const QTreeWidget& tree, const tShip& ship, const tTreeNodeKey& key);

// Adds the node of `part` under `parent` at `index` (-1: last), with the part's name as text.
// The hull and rudder nodes read "Hull" and "Rudder" and cannot be renamed: the ship file does
// not keep their names.
QTreeWidgetItem* AddPartNode(QTreeWidgetItem& parent, tShipPart& part, int index = -1);

// The node that carries `part`, or none.
QTreeWidgetItem* FindPartNode(const QTreeWidget& tree, const tShipPart* part);

// Moves `node` with everything below it to `index` (-1: last) under `parent`; the moved nodes
// keep their expansion, the new parent is expanded, and a node that was current stays current.
void MoveNode(QTreeWidgetItem& node, QTreeWidgetItem& parent, int index);

// Removes every node whose part the ship no longer has (after a deletion), with what is below it.
void RemoveLostNodes(QTreeWidget& tree, const tShip& ship);

// Where the node `dragged` goes when dropped on `under`: the mast node (for a sail or a mast) or
// the root (for a mast) it would hang under, or none when the drop is refused. A drop on a sail
// counts as a drop on its mast; a mast never goes onto itself or onto what stands on it.
QTreeWidgetItem* DropTarget(const QTreeWidgetItem* dragged, QTreeWidgetItem* under);
