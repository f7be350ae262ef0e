#pragma once
// Krel::Transaction: groups model changes. commit() ends it; a transaction not committed is cancelled
// when it is destroyed (also during unwinding), undoing, newest first, the changes of tool
// information and of single-valued value properties made while it was open. A transaction opened
// while another is open on the same model joins it: its commit and cancel do nothing.
#include "Krel/Object.hpp"

namespace Krel {

class Transaction {
public:
    // A null model is accepted; commit() then raises "Attempt to commit transaction on NULL model!".
    explicit Transaction(const Model& model);
    explicit Transaction(const ClassObject& objectOfModel);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void cancel();
    bool isJoined() const noexcept { return fJoined; }
    // Whether a transaction is open on the model: its changes are then journalled one by one, in
    // the order they are made, so whoever changes it does so on one thread.
    static bool isOpenOn(const Model& model) noexcept;
    bool isOpen() const noexcept { return fOpen; }

private:
    Model fModel;
    bool fJoined = false;
    bool fOpen = false;
};

} // namespace Krel
