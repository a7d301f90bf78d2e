/*
 * Passes pointer events on while the editor exists and drops them otherwise; only press and scroll
 * carry the piece's index, since drags and releases are matched by pointer id.
 */
#include "game/layout/LayoutHandle.h"

#include "game/layout/LayoutEditor.h"

void LayoutHandle::onPointerDown(const engine::PointerEventData& e) {
    if (LayoutEditor* ed = editor.get()) ed->press(control, e);
}

void LayoutHandle::onDrag(const engine::PointerEventData& e) {
    if (LayoutEditor* ed = editor.get()) ed->drag(e);
}

void LayoutHandle::onPointerUp(const engine::PointerEventData& e) {
    if (LayoutEditor* ed = editor.get()) ed->release(e);
}

void LayoutHandle::onScroll(const engine::PointerEventData& e) {
    if (LayoutEditor* ed = editor.get()) ed->scroll(control, e);
}
