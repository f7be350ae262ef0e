/*
 * Keeps an undo journal per model and lets transactions nest. Code that changes a slot or a tool
 * info first notes the old state with journalSlot or journalToolInfo. The model counts its open
 * transactions, and one opened while another is open joins it. Committing or cancelling a joined
 * one only lowers the count; the outermost one clears the journal on commit or plays it back on
 * cancel. A transaction still open when it is destroyed is cancelled.
 */
#include "Krel/Transaction.hpp"

#include <exception>

#include "Krel/Exception.hpp"
#include "Records.hpp"

namespace Krel {
namespace internal {

namespace {
ModelRep* modelOf(const Model& m) { return static_cast<ModelRep*>(m.getInterface()); }
} // namespace

// Must run before the slot is changed, because it copies the value the slot has at this moment.
void journalSlot(ObjectRecord* rec, const PropertyDesc* p) {
    JournalEntry e;
    e.object = HandleAccess::make<ClassObject>(rec);
    e.property = p;
    e.old = rec->slot(p);
    rec->model->journal.push_back(std::move(e));
}

void journalToolInfo(ObjectRecord* rec, const String& tool) {
    JournalEntry e;
    e.object = HandleAccess::make<ClassObject>(rec);
    e.tool = tool;
    // If the tool has no entry yet, hadToolInfo keeps its default, which undo takes as the order
    // to erase the entry.
    if (rec->extras)
        for (const ToolInfoEntry& t : rec->extras->toolInfo)
            if (t.tool == tool) {
                e.hadToolInfo = true;
                e.old = Value::string(t.id);
            }
    rec->model->journal.push_back(std::move(e));
}

namespace {
void undo(ModelRep* m) {
    // Newest first; an entry of an object destroyed since is dropped.
    while (!m->journal.empty()) {
        // The order matters when one slot changed twice: going 1, 2, 3 leaves the old values 1 and
        // 2, and taking 2 first and 1 last ends at 1.
        JournalEntry e = std::move(m->journal.back());
        m->journal.pop_back();
        Interface* rep = e.object.getInterface();
        if (!rep || !rep->alive)
            continue;
        auto* rec = static_cast<ObjectRecord*>(rep);
        // An entry with a property restores a slot; one without restores a tool info.
        if (e.property) {
            rec->slot(e.property) = e.old;
            continue;
        }
        auto& infos = rec->ensureExtras().toolInfo;
        for (std::size_t i = 0; i < infos.size(); ++i)
            if (infos[i].tool == e.tool) {
                if (e.hadToolInfo)
                    infos[i].id = e.old.str();
                else
                    infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
}
} // namespace

} // namespace internal

using namespace internal;

Transaction::Transaction(const Model& model) : fModel(model) {
    if (ModelRep* m = modelOf(fModel)) {
        // Read before the count goes up; afterwards even the outermost transaction would see a
        // count above 0 and take itself for a joined one.
        fJoined = m->transactionDepth > 0;
        ++m->transactionDepth;
    }
    fOpen = true;
}

bool Transaction::isOpenOn(const Model& model) noexcept {
    const ModelRep* m = modelOf(model);
    return m && m->transactionDepth > 0;
}

Transaction::Transaction(const ClassObject& objectOfModel)
    : Transaction(objectOfModel.isValid() ? objectOfModel.getModel() : Model()) {}

Transaction::~Transaction() {
    if (!fOpen)
        return;
    try {
        cancel();
    } catch (...) {
        // A destructor never throws.
    }
}

void Transaction::commit() {
    ModelRep* m = modelOf(fModel);
    if (!m)
        assertionFailed("krel/Transaction", __LINE__, __PRETTY_FUNCTION__, "Attempt to commit transaction on NULL model!");
    if (!fOpen)
        return;
    fOpen = false;
    --m->transactionDepth;
    // A joined commit keeps the entries, so the outer transaction can still undo these changes.
    if (!fJoined)
        m->journal.clear();
}

void Transaction::cancel() {
    if (!fOpen)
        return;
    // Closed before the undo, so that the destructor does not cancel a second time if undo throws.
    fOpen = false;
    ModelRep* m = modelOf(fModel);
    if (!m)
        return;
    --m->transactionDepth;
    if (!fJoined)
        undo(m);
}

} // namespace Krel
