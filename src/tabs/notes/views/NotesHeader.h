#pragma once

class NotesStore;
class QWidget;

// The notes page's part of the panel's header.
namespace NotesHeader {

// How many notes there are; hidden while there are none.
QWidget* count(NotesStore& notes);

} // namespace NotesHeader
