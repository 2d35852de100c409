/*
 * Implements the layout rows of the catalogue: each function builds a description (name, range,
 * labels or format) and passes the target's getter and setter to PublishPlain. PublishPlain goes
 * through PublishProperty, so a wrapper is built only when the skin refers to the element's id.
 * Margin and spacing rows take their range from the element's own attributes through OffsetRange.
 * That range falls back to -100 to 100 when the attributes are absent or out of order. Every row
 * here uses the same type for the value read and the value written.
 */
#include "Pellix/SkinEngine/LayoutPropertyPublishers.h"

#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/IGroupLayoutCell.h"
#include "Pellix/Layout/ILayoutOptions.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// The range an offset property gets when its attributes are absent, or when they give a minimum
// above the maximum (see ReadPublishedRange).
const int kDefaultMinimumOffset = -100;
const int kDefaultMaximumOffset = 100;

// A read/write property without events of its target: the wrapper announces its own writes.
template <class Target, typename Value>
bool PublishPlain(const SPublication& where, const char* property, const SPublishedParam& param,
                  Target& target, Value (Target::*getter)() const, void (Target::*setter)(Value))
{
	// Value serves as both the wrapper's value and its setter's parameter, so the getter's result
	// type must match the setter's argument type exactly. The trailing nulls fill the wrapper's
	// remaining constructor arguments.
	return PublishProperty<TPropertyWrapper<Target, Value, Value>>(
	    where, property, param, &target, getter, setter, nullptr, nullptr, nullptr, nullptr, nullptr);
}

SPublishedParam OffsetRange(const char* name, const Containers::IConstNamedAttributes& attributes,
                            const char* minimumName, const char* maximumName)
{
	// The 0 to 0 range is a placeholder that ReadPublishedRange overwrites. Example:
	// min_h_margin="-20" and max_h_margin="40" give -20 to 40, while 50 and 10 give -100 to 100.
	// "%.0f" shows the value without decimals.
	SPublishedParam param = SPublishedParam::Integer(0.0f, 0.0f).Named(name).Format("%.0f");
	ReadPublishedRange(attributes, minimumName, maximumName, kDefaultMinimumOffset, kDefaultMaximumOffset,
	                   param.minimum, param.maximum);
	return param;
}
} // namespace

bool PublishWidgetVisible(const SPublication& where, GUI::CLightWidgetLayoutCell& cell)
{
	// Labels start at value 0 by default, so 0 reads "Hide" and 1 reads "Show".
	return PublishPlain(where, "visible", SPublishedParam::Boolean().Labels("Hide;Show"), cell,
	                    &GUI::CLightWidgetLayoutCell::IsWidgetVisible,
	                    &GUI::CLightWidgetLayoutCell::SetWidgetVisible);
}

bool PublishWidgetVisible(const SPublication& where, GUI::CWidgetLayoutCell& cell)
{
	// The same row as for a light widget's cell, over the native widget cell's own getter and
	// setter.
	return PublishPlain(where, "visible", SPublishedParam::Boolean().Labels("Hide;Show"), cell,
	                    &GUI::CWidgetLayoutCell::IsWidgetVisible, &GUI::CWidgetLayoutCell::SetWidgetVisible);
}

bool PublishHAlign(const SPublication& where, Layout::ILayoutOptions& options)
{
	// Integer 0 to 2 with three labels: 0 is left, 1 center, 2 right.
	return PublishPlain(where, "h_align",
	                    SPublishedParam::Integer(0.0f, 2.0f).Named("H Align").Labels("left;center;right"),
	                    options, &Layout::ILayoutOptions::GetHAlign, &Layout::ILayoutOptions::SetHAlign);
}

bool PublishVAlign(const SPublication& where, Layout::ILayoutOptions& options)
{
	return PublishPlain(where, "v_align",
	                    SPublishedParam::Integer(0.0f, 2.0f).Named("V Align").Labels("top;center;bottom"),
	                    options, &Layout::ILayoutOptions::GetVAlign, &Layout::ILayoutOptions::SetVAlign);
}

bool PublishFlex(const SPublication& where, Layout::ILayoutOptions& options)
{
	// A real range from 0 to 100, displayed without decimals.
	return PublishPlain(where, "flex", SPublishedParam::Real(0.0f, 100.0f).Named("Flex").Format("%.0f"),
	                    options, &Layout::ILayoutOptions::GetFlex, &Layout::ILayoutOptions::SetFlex);
}

bool PublishHMargin(const SPublication& where, Layout::IGroupLayoutCell& cell,
                    const Containers::IConstNamedAttributes& attributes)
{
	// The minimum and maximum come from the element's attributes, so a skin can allow margins
	// beyond -100 to 100.
	return PublishPlain(where, "h_margin",
	                    OffsetRange("H Margin", attributes, "min_h_margin", "max_h_margin"), cell,
	                    &Layout::IGroupLayoutCell::GetHMargin, &Layout::IGroupLayoutCell::SetHMargin);
}

bool PublishVMargin(const SPublication& where, Layout::IGroupLayoutCell& cell,
                    const Containers::IConstNamedAttributes& attributes)
{
	// The same as the horizontal margin, with the range read from min_v_margin and max_v_margin.
	return PublishPlain(where, "v_margin",
	                    OffsetRange("V Margin", attributes, "min_v_margin", "max_v_margin"), cell,
	                    &Layout::IGroupLayoutCell::GetVMargin, &Layout::IGroupLayoutCell::SetVMargin);
}

bool PublishInternalHAlign(const SPublication& where, Layout::IGroupLayoutCell& cell)
{
	return PublishPlain(
	    where, "internal_h_align",
	    SPublishedParam::Integer(0.0f, 2.0f).Named("Internal H-Align").Labels("left;center;right"), cell,
	    &Layout::IGroupLayoutCell::GetInternalHAlign, &Layout::IGroupLayoutCell::SetInternalHAlign);
}

bool PublishInternalVAlign(const SPublication& where, Layout::IGroupLayoutCell& cell)
{
	return PublishPlain(
	    where, "internal_v_align",
	    SPublishedParam::Integer(0.0f, 2.0f).Named("Internal V-Align").Labels("top;center;bottom"), cell,
	    &Layout::IGroupLayoutCell::GetInternalVAlign, &Layout::IGroupLayoutCell::SetInternalVAlign);
}

bool PublishDisplay(const SPublication& where, Layout::ILayoutCell& cell)
{
	// Published on any layout cell, not only on groups. The labels make 0 read "false" and 1 read
	// "true".
	return PublishPlain(where, "display", SPublishedParam::Boolean().Named("Display").Labels("false;true"),
	                    cell, &Layout::ILayoutCell::IsDisplayed, &Layout::ILayoutCell::SetDisplayed);
}

bool PublishLayoutType(const SPublication& where, Layout::CGroupLayoutCell& cell)
{
	// 0 is horizontal, 1 vertical, 2 stack.
	return PublishPlain(
	    where, "layout_type",
	    SPublishedParam::Integer(0.0f, 2.0f).Named("Layout").Labels("horizontal;vertical;stack"), cell,
	    &Layout::CGroupLayoutCell::GetLayoutType, &Layout::CGroupLayoutCell::SetLayoutType);
}

bool PublishSpacing(const SPublication& where, Layout::CGroupLayoutCell& cell,
                    const Containers::IConstNamedAttributes& attributes)
{
	// The same range rule as the margins, read from min_spacing and max_spacing.
	return PublishPlain(where, "spacing", OffsetRange("Spacing", attributes, "min_spacing", "max_spacing"),
	                    cell, &Layout::CGroupLayoutCell::GetSpacing, &Layout::CGroupLayoutCell::SetSpacing);
}

} // namespace SkinEngine
} // namespace Pellix
