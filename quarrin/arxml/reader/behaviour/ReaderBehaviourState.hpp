#pragma once
// The state of a reader's internal behaviours while it reads: the records of the access points
// read, the references an event or an access gathers, and the flags of the elements open. The
// reader that reads the family derives from it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/String.hpp"
#include "Tamsk/Location.hpp"

namespace mmArplatform {
namespace Transforms {

struct ReaderBehaviourState {
    // One reference pair of an access: a data element, local variable or local parameter, and the
    // port it is reached through. Each is accessReference's Context of the reference element's
    // end, with the absolute path (DEST and reference bases applied) as its value; either may be
    // empty.
    struct PortAccessData {
        Krel::Serializer::Context elementRef;
        Krel::Serializer::Context portRef;
    };

    // One SW-CALPRM-AXIS of a parameter access: the axis parameter (the references met in the axis
    // outside any AUTOSAR-VARIABLE) and its input variables, in document order.
    struct AxisPortAccess : PortAccessData {
        std::vector<PortAccessData> inputVariables;
    };

    // One access point of a runnable, or one INSTANTIATION-DATA-DEF-PROPS of a behaviour, as read;
    // the runnable's end (the wrapper's end) makes its objects. Texts count as set when not empty.
    struct PortAccess {
        // The texts of accessKind for a mode access and of calprmMark, set by the access handlers
        // and read where the accesses are made.
        static inline const Krel::String kModeKind = Krel::internal::constantText(u"mode");
        static inline const Krel::String kCalprmMark = Krel::internal::constantText(u"calprm");
        // The access element's start: its kinds, tag and position (nothing else of the start event
        // is read), and the text of its UUID attribute.
        Krel::Serializer::Context accessContext;
        Krel::String uuid;
        // The "Name" attribute its SHORT-NAME gave; empty for accesses without one.
        Krel::Serializer::Context nameContext;
        // Its LONG-NAME, DESC, CATEGORY and ADMIN-DATA, as their handlers returned them.
        Krel::Serializer::ContextSequence identifiableContexts;
        // The accessed element: TARGET-DATA-PROTOTYPE-REF, LOCAL-VARIABLE-REF, LOCAL-PARAMETER-REF
        // or TARGET-MODE-GROUP-REF.
        Krel::Serializer::Context targetRef;
        // PORT-PROTOTYPE-REF, CONTEXT-R-PORT-REF or CONTEXT-P-PORT-REF.
        Krel::Serializer::Context portRef;
        // TARGET-REQUIRED-OPERATION-REF.
        Krel::Serializer::Context operationRef;
        // "In", "Out" or empty. These texts are the reader's constants, shared, never copied.
        Krel::String direction;
        // "implicit", "explicit", "explicitVal", "mode" or empty.
        Krel::String accessKind;
        // "calprm" for parameter accesses and instantiation data def props.
        Krel::String calprmMark;
        // The TIMEOUT text of a server call point, as read.
        Krel::String timeout;
        // "yes": the accessed element is an inter-runnable variable.
        Krel::String isIrv;
        // "yes": the accessed element is a variable data prototype (isIrv is then empty).
        Krel::String isVariableData;
        std::vector<AxisPortAccess> axes;
        std::vector<PortAccessData> comparisonVariables;
    };

    std::map<std::u16string, bool> startOnEventRefs;
    bool inEvent = false;
    bool inOperationInvokedEvent = false;
    std::u16string parameterKind = u"Other";
    Krel::Serializer::Context operationRefContext;
    Krel::Serializer::Context portRefContext;
    Krel::Serializer::Context elementRefContext;
    Krel::Serializer::Context activationContext;
    Krel::Serializer::Context modeGroupRefContext;
    Krel::Serializer::Context modeRefContext;
    Krel::Serializer::Context triggerRefContext;
    Krel::Serializer::Context dataFilterContext;
    // The references of the open input variable and comparison variable of an axis.
    Krel::Serializer::Context inputVariableElementContext;
    Krel::Serializer::Context inputVariablePortContext;
    Krel::Serializer::Context comparisonVariableElementContext;
    Krel::Serializer::Context comparisonVariablePortContext;
    // The access being read, and those of accesses around it (only nested input has any).
    PortAccess currentPortAccess;
    std::vector<PortAccess> portAccessStack;
    // Per open access, whether its start put the record it found on portAccessStack: a blank
    // record (all accesses but nested ones) is not kept, its end leaves a blank one.
    std::vector<bool> portAccessKept;
    // The parameter references of the open axis and its input variables.
    Krel::Serializer::Context axisAccessElementContext;
    Krel::Serializer::Context axisAccessPortContext;
    std::vector<PortAccessData> axisPortAccesses;
    // The accesses recorded, in document order, and where those of each open runnable (or
    // instantiation data def props wrapper) begin.
    std::vector<PortAccess> portAccesses;
    std::vector<std::size_t> portAccessStarts;
    bool inAxisParameterAccess = false;
    // The reference rules of the open AUTOSAR-VARIABLE that have not fired, one bit each.
    std::uint8_t autosarVariableRulesLeft = 0;

    // One LOCAL-PARAMETER-INIT-VALUE-ASSIGNMENT of a 2.x/3.x internal behaviour: the path of its
    // INIT-VALUE-REF, and where the assignment was read (the position of a message about it after
    // reading).
    struct InitValueAssignment {
        std::u16string initValuePath;
        Tamsk::Location location;
    };
    // The path of each assignment's PARAMETER-REF to the assignment; the first one for a parameter
    // stays. After all files, the value the assignment names becomes the parameter's init value.
    std::map<std::u16string, InitValueAssignment> initValueAssignments;
};

} // namespace Transforms
} // namespace mmArplatform
