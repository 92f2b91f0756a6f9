#pragma once
// The nodes of the ship tree `treeShip`: every node carries the ship or one of its parts, and
// its kind is the class of what it carries (ship, hull, rudder, mast or sail).
//
//   root            the ship, text = the ship's name
//     Hull          the hull
//       Rudder      the rudder
//     <mast>        one node per mast, directly under the root
//       <sail>      its sails, in the order of the ship's sail list

class QTreeWidget;
class QTreeWidgetItem;
class tShip;
class tShipPart;

struct tShipNode {
  tShip* Ship = nullptr;      // set on the root only
  tShipPart* Part = nullptr;  // set on every other node
};

tShipNode NodeObject(const QTreeWidgetItem* node);

// Fills an empty tree with the whole ship and returns the root. Node texts are the names decoded
// from Windows-1252. A ship read from a file may lack a hull or a rudder: the missing part gets
// no node, and a rudder without hull hangs under the root.
QTreeWidgetItem* BuildShipTree(QTreeWidget& tree, tShip& ship);
