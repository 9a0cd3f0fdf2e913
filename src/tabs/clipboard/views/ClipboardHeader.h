#pragma once

class ClipboardHistory;
class QWidget;

// The clipboard page's part of the panel's header.
namespace ClipboardHeader {

// Clears the history but its pinned entries; shown while there is such an entry.
QWidget* clearButton(ClipboardHistory& history);

} // namespace ClipboardHeader
