#pragma once
// The rows of RTE event scopes that both schemas write alike, for the event tables of each reader
// (behaviour/ReaderEvents.cpp, reader3/Reader3Events.cpp).
#include "Velmora/metamodel/arplatform/behavior/Names.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"

// The runnable an event starts: the first START-ON-EVENT-REF.
#define QZ_START_ON_EVENT_ROW                                                                             \
    QZ_LEAF(tags::kStartOnEventRef, Reference, Velmora::metamodel::arplatform::behavior::names::Runnable::kClass, \
            Velmora::metamodel::arplatform::behavior::names::Event::kRoleStartOnEvent, true,              \
            "postProcessStartOnEventRef")
// The data access whose sending completes a data-send-completed event: the first EVENT-SOURCE-REF.
#define QZ_EVENT_SOURCE_ROW                                                                                    \
    QZ_LEAF(tags::kEventSourceRef, Reference, Velmora::metamodel::arplatform::behavior::names::FlowDataAccess::kClass, \
            Velmora::metamodel::arplatform::behavior::names::DataSendCompletedEvent::kRoleDataAccess, true,    \
            "postProcessEventSourceRef")
