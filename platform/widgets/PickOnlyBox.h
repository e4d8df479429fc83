#pragma once
// Boxes filled only by their picker or list: a key typed into one is dropped, and the clerk is
// told so once while he stays in the box, so a typed code silently lost is never read as taken.
class QKeyEvent;
class QWidget;

namespace widgets {

enum class PickOnlyWay { Picker, List };

// Says how the box is filled when the key would have typed a character; other keys (moving,
// Backspace, shortcuts) pass without a word. Once per stay in the box: the word comes again after
// the focus has left it.
void sayPickOnlyBox(QWidget *box, const QKeyEvent *key, PickOnlyWay way = PickOnlyWay::Picker);

// The caption the clerk reads beside the box: the label naming it as its buddy, else the label in
// the cell to its left in its grid; empty when it has none.
QString boxCaption(const QWidget *box);

} // namespace widgets
