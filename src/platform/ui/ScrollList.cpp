/*
 * Builds rows by cloning a template and positions them by arithmetic. addRow(), clearRows() and
 * scrollBy() change the rows or the offset and then call layout(), which rewrites the content's
 * and the rows' rectangles from that state. Rows are held as Refs, so one destroyed elsewhere is
 * skipped when counting, indexing and stacking.
 */
#include "ScrollList.h"

#include <algorithm>

#include "RectTransform.h"
#include "platform/core/World.h"

namespace hh {

void ScrollList::awake() {
    if (GameObject* t = rowTemplate_.get()) t->setActive(false);
}

GameObject* ScrollList::addRow() {
    GameObject* tpl = rowTemplate_.get();
    GameObject* parent = content_.get();
    if (!tpl || !parent) {
        world().log().warning("ScrollList " + gameObject().name() + ": no row template or content");
        return nullptr;
    }
    GameObject* row = world().templates().clone(*tpl, &parent->transform());
    if (!row) return nullptr;
    // The template is inactive once the list has woken, so its clone has to be switched on.
    row->setActive(true);
    rows_.emplace_back(row);
    layout();
    return row;
}

void ScrollList::clearRows() {
    for (auto& r : rows_)
        if (GameObject* o = r.get()) o->destroy();
    rows_.clear();
    // Without rows there is nothing to scroll, so the list returns to the top.
    offset_ = 0;
    layout();
}

int ScrollList::rowCount() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](auto& r) { return r.get(); }));
}

// The index counts live rows only, so it may differ from the position in rows_; out of range gives
// null.
GameObject* ScrollList::row(int index) const {
    int i = 0;
    for (auto& r : rows_) {
        if (!r.get()) continue;
        if (i++ == index) return r.get();
    }
    return nullptr;
}

float ScrollList::rowHeight() const {
    GameObject* tpl = rowTemplate_.get();
    auto* rt = tpl ? tpl->getComponent<RectTransform>() : nullptr;
    return rt ? rt->sizeDelta().y : 100;
}

float ScrollList::viewHeight() const {
    auto* rt = gameObject().getComponent<RectTransform>();
    return rt ? rt->sizeDelta().y : 0;
}

void ScrollList::scrollBy(float d) {
    // Ten rows of 50 in a view of 300 can scroll by at most 200; rows that all fit give 0.
    float maxOffset = std::max(0.0f, rowCount() * rowHeight() - viewHeight());
    offset_ = std::clamp(offset_ + d, 0.0f, maxOffset);
    layout();
}

void ScrollList::layout() {
    GameObject* c = content_.get();
    if (!c) return;
    float h = rowHeight();
    if (auto* crt = c->getComponent<RectTransform>()) {
        // Full width and hung from the top edge, so a positive offset lifts the content and
        // reveals lower rows.
        crt->setAnchors({0, 1}, {1, 1});
        crt->setPivot({0.5f, 1});
        crt->setSizeDelta({0, rowCount() * h});
        crt->setAnchoredPosition({0, offset_});
    }
    int i = 0;
    for (auto& r : rows_) {
        GameObject* o = r.get();
        if (!o) continue;
        auto* rt = o->getComponent<RectTransform>();
        if (!rt) rt = &o->addComponent<RectTransform>();
        rt->setAnchors({0, 1}, {1, 1});
        rt->setPivot({0.5f, 1});
        rt->setSizeDelta({0, h});
        // Rows stack downwards: at a height of 50 the third live row sits at -100, and destroyed
        // rows leave no gap.
        rt->setAnchoredPosition({0, -i * h});
        ++i;
    }
}

void ScrollList::visitFields(FieldVisitor& v) {
    v.field("content", content_);
    v.field("rowTemplate", rowTemplate_);
}

}  // namespace hh
