// The compiled form of a path-filter expression: location steps with their
// node tests and predicates, followed by one terminal step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "filter/uruz_filter.h"

enum URUZStepAxis : uint32_t {
    URUZSTEP_CHILD_AXIS = 0,
    URUZSTEP_ATTRIBUTE_AXIS = 1,
    URUZSTEP_DESCENDANT_AXIS = 2,
    URUZSTEP_DESCENDANT_OR_SELF_AXIS = 3,
    URUZSTEP_FOLLOWING_AXIS = 4,
    URUZSTEP_FOLLOWING_SIBLING_AXIS = 5,
    URUZSTEP_UNKNOWN_AXIS = 6,  // the self axis
    // Closes the step list; a match that reaches it is reported to the handler and adds no state.
    URUZSTEP_TERMINAL = 7,
};

enum URUZStepTest : uint32_t {
    URUZSTEP_MATCH_ELEMENT = 0,
    URUZSTEP_MATCH_ATTRIBUTE = 1,
    URUZSTEP_MATCH_ANY_NODE = 2,
    URUZSTEP_MATCH_TEXT_NODE = 3,
    URUZSTEP_MATCH_COMMENT_NODE = 4,
    URUZSTEP_MATCH_PROCESSING_INSTRUCTION_NODE = 5,
    URUZSTEP_UNKNOWN_TEST = 6,
};

// Matching acts on the attribute and position kinds only; a predicate of another kind does not
// hold.
enum URUZPredicateKind : uint32_t {
    URUZPRED_ATTRIBUTE = 0,
    URUZPRED_FUNCTION = 1,
    URUZPRED_LITERAL = 2,
    URUZPRED_VALUE = 3,
    URUZPRED_POSITION = 4,
    URUZPRED_UNKNOWN_TEST = 5,
};

enum URUZPredicateCompare : uint32_t {
    URUZPRED_COMPARE_NEQ = 0,
    URUZPRED_COMPARE_EQ = 1,
    URUZPRED_COMPARE_LT = 2,
    URUZPRED_COMPARE_GT = 3,
    URUZPRED_COMPARE_LE = 4,
    URUZPRED_COMPARE_GE = 5,
    URUZPRED_UNKNOWN_COMPARE = 6,
};

// The kind decides which fields count: number for a position, as in [2]; name and the optional
// literal for an attribute. Without a literal, having the attribute is enough, whatever compare
// says.
struct URUZPredicate {
    uint32_t kind = URUZPRED_UNKNOWN_TEST;
    uint32_t compare = URUZPRED_UNKNOWN_COMPARE;
    std::optional<URUZUtilName> name;
    std::optional<std::string> literal;
    uint32_t number = 0;
};

struct URUZStep {
    uint32_t axis = URUZSTEP_CHILD_AXIS;
    uint32_t test = URUZSTEP_MATCH_ELEMENT;
    std::vector<URUZPredicate> predicates;
    std::optional<URUZUtilName> name;  // element name, or processing-instruction target
    // The first step's level also tells where matching starts: 2 waits at depth 2, while -1 waits
    // from depth 1 on.
    int32_t level = 0;                 // -1: any depth
};
