// The MODEL elements that connect objects: single and multiple links, the two-way connection, the
// animator and the histories over time, with their "mode" and "paused" options. Every object is built
// at once; its ends are connected by id when the MODEL element ends.
#include "Pellix/SkinEngine/CSkinModelFactory.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/CCharStringTokenizer.h"
#include "Pellix/DataModel/Objects/CCaptureCurveLink.h"
#include "Pellix/DataModel/Objects/CCaptureParamAnimation.h"
#include "Pellix/DataModel/Objects/CCaptureParamConnection.h"
#include "Pellix/DataModel/Objects/CCaptureParamLink.h"
#include "Pellix/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Pellix/DataModel/Objects/CCaptureParamToStringLink.h"
#include "Pellix/DataModel/Objects/CCaptureStringLink.h"
#include "Pellix/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "Pellix/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureCurveLink.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureStringLink.h"
#include "Pellix/DataModel/TCaptureValueWrapper.h"
#include "Pellix/SkinEngine/AttributeReaders.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/Formula/FormulaCompiler.h"
#include "Pellix/SkinEngine/TConnectCommand.h"

#include <memory>

namespace Pellix
{
namespace SkinEngine
{

using namespace DataModel::Objects;
using DataModel::ICaptureCurve;
using DataModel::ICaptureParam;
using DataModel::ICaptureString;
using DataModel::IConstCaptureCurve;
using DataModel::IConstCaptureParam;
using DataModel::IConstCaptureString;

namespace
{
// A boolean value wrapper over a getter and setter of Target, described by a CParamInfo.
template <class Target>
using TBoolOption =
    DataModel::TCaptureValueWrapper<Target, IConstParamInfo, CParamInfo, bool, bool, Core::CEventProvider>;

// Publishes a boolean state of a link or time object as the parameter name (flags from the
// referenced-id set); true when nothing refers to it.
template <class Target>
bool PublishBoolOption(ISkinModel& model, ISkinModelExposure& referenced, const char* name, Target& target,
                       bool (Target::*getter)() const, void (Target::*setter)(bool), const char* labels)
{
	// Zero flags means nothing refers to this name, so nothing is published and the call succeeds.
	const int flags = referenced.GetParamFlags(name);
	if (flags == 0)
		return true;
	CParamInfo info;
	info.SetName(name);
	info.SetMin(0.0f);
	info.SetMax(1.0f);
	// The labels are a ';'-separated pair, e.g. "normal;diff", mapping 0 and 1 to text.
	info.SetValueToText(new CEnumToText(labels, 0), true);
	// The default mirrors the target's state at build time: a link already in diff mode gets
	// default 1.0.
	info.SetDefault((target.*getter)() ? 1.0f : 0.0f);
	info.SetType(kParamTypeBoolean);
	// The lambdas adapt the member-function pointers to the wrapper's callable form.
	TBoolOption<Target>* option = new TBoolOption<Target>(
	    &target, [getter](Target& t) { return (t.*getter)(); },
	    [setter](Target& t, bool v) { (t.*setter)(v); }, nullptr, nullptr, nullptr, nullptr, nullptr);
	// The info is filled on a local copy and then copied into the wrapper as a whole.
	option->GetEditableInfo().CopyFrom(info);
	return model.AddParamWrapper(name, option, flags, 1);
}

// The end of PARAM_LINK and PARAM_CONNECTION: no "id" attribute gives ok; with one (even empty) a
// failure before gives false, otherwise the "mode" option is published.
template <class Target>
bool FinishWithModeOption(ISkinModel& model, ISkinModelExposure& referenced,
                          const Containers::IConstNamedAttributes& attributes, Target& target, bool ok)
{
	const char* id = attributes.GetValue("id");
	// A missing id returns ok unchanged. A prior failure returns false before anything is
	// published.
	if (id == nullptr || !ok)
		return ok;
	// The option name is the id plus ".mode": id "gain" gives "gain.mode", and an empty id gives
	// ".mode". The CCharString keeps the text alive while it is used.
	const Core::CCharString name((std::string(id) + ".mode").c_str());
	return PublishBoolOption(model, referenced, name.GetString(), target, &Target::IsDiffMode,
	                         &Target::SetDiffMode, "normal;diff");
}

template <class Target>
bool PublishPausedOption(ISkinModel& model, ISkinModelExposure& referenced, const char* id, Target& target)
{
	// For example, id "history" publishes "history.paused".
	const Core::CCharString name((std::string(id) + ".paused").c_str());
	return PublishBoolOption(model, referenced, name.GetString(), target, &Target::IsPaused,
	                         &Target::SetPaused, "running;paused");
}

// Queues the connection of one end by id, released again when the object found leaves the model.
void QueueReleasing(CSkinModelFactory& factory, Core::TIReturnCommand<bool>* connect, const char* id,
                    std::function<void()> release)
{
	factory.AddLinkCommand(new CReleasingConnectCommand(connect, id, std::move(release)));
}

// Queues the connections of a one-way link's source and destination by id, each released again when
// its object leaves the model.
template <class Source, class Destination, class Objects, class Link>
void QueueLinkEnds(CSkinModelFactory& factory, Objects& objects, Link* link, const char* from, const char* to)
{
	// The source end is cleared back to nullptr when its object is released. The destination end
	// is handled the same way below.
	QueueReleasing(factory, new TConnectCommand<Link, Source>(objects, link, &Link::SetSource, from), from,
	               [link] { link->SetSource(nullptr); });
	QueueReleasing(factory,
	               new TConnectCommand<Link, Destination, Destination*>(objects, link, &Link::SetDestination, to),
	               to, [link] { link->SetDestination(nullptr); });
}

bool IsTriggerOnModify(const Containers::IConstNamedAttributes& attributes)
{
	// True only when "trigger_condition" equals "modify".
	return Containers::IsAttributeEqual(attributes, "trigger_condition", "modify");
}
} // namespace

// Single links ---------------------------------------------------------------------------------------

bool CSkinModelFactory::BeginParamLink(const IAttributes& attributes)
{
	Core::CCharString from;
	Core::CCharString to;
	// If the ends cannot be read, no link is created.
	if (!ReadLinkEnds(attributes, from, to))
		return false;
	// The link starts with no ends; the queued commands fill them in once ids can be resolved.
	CCaptureParamLink* link = new CCaptureParamLink(nullptr, nullptr);
	// Registered with the model right away, so every later return, including a false one, leaves
	// the link in the model.
	m_Model->AddDisconnectAndPause(link, 1);
	QueueLinkEnds<IConstCaptureParam, ICaptureParam>(*this, m_Objects, link, from.GetString(), to.GetString());
	link->m_TriggerOnModify = IsTriggerOnModify(attributes);
	link->SetDiffMode(Containers::IsAttributeEqual(attributes, "mode", "diff"));

	bool ok = true;
	// A "formula" attribute replaces the response curve: when it is present, "response_curve" is
	// never read.
	if (const char* formula = attributes.GetValue("formula"))
	{
		const char* variable = attributes.GetValue("variable");
		// The formula's variable falls back to "x".
		Math::IFunction* function = CompileFunctionFormula(formula, variable != nullptr ? variable : "x");
		if (function != nullptr)
			link->SetFunction(function, true);
		else
		{
			AddMessage(0, "Cannot create curve for link, invalid formula.");
			ok = false;
		}
	}
	else
		link->SetResponseCurve(ReadResponseCurveAttribute(attributes, "response_curve"));
	// Each option is read on the left of &&, so all of them are applied even after an earlier
	// failure.
	ok = ReadReverseOption(*link, attributes, nullptr) && ok;
	ok = ReadEnabledOption(*link, attributes, nullptr) && ok;
	link->SetNormalized(Containers::IsAttributeEqual(attributes, "normalized", "true"));
	// The mode option is published only if the element has an "id" and everything above succeeded.
	return FinishWithModeOption(*m_Model, *m_ReferencedIds, attributes, *link, ok);
}

bool CSkinModelFactory::BeginParamToStringLink(const IAttributes& attributes)
{
	Core::CCharString from;
	Core::CCharString to;
	if (!ReadLinkEnds(attributes, from, to))
		return false;
	CCaptureParamToStringLink* link = new CCaptureParamToStringLink(nullptr, nullptr);
	m_Model->AddDisconnectAndPause(link, 1);
	QueueLinkEnds<IConstCaptureParam, ICaptureString>(*this, m_Objects, link, from.GetString(), to.GetString());
	link->m_TriggerOnModify = IsTriggerOnModify(attributes);
	const bool enabled = ReadEnabledOption(*link, attributes, nullptr);
	// The enabled option is read first, so the value format is read even when enabled fails, and
	// the other way round.
	return ReadValueFormat(link->m_Converter, attributes) && enabled;
}

bool CSkinModelFactory::BeginCurveLink(const IAttributes& attributes)
{
	Core::CCharString from;
	Core::CCharString to;
	if (!ReadLinkEnds(attributes, from, to))
		return false;
	CCaptureCurveLink* link = new CCaptureCurveLink(nullptr, nullptr);
	m_Model->AddDisconnectAndPause(link, 1);
	QueueLinkEnds<IConstCaptureCurve, ICaptureCurve>(*this, m_Objects, link, from.GetString(), to.GetString());
	link->m_TriggerOnModify = IsTriggerOnModify(attributes);
	return ReadEnabledOption(*link, attributes, nullptr);
}

bool CSkinModelFactory::BeginStringLink(const IAttributes& attributes)
{
	Core::CCharString from;
	Core::CCharString to;
	if (!ReadLinkEnds(attributes, from, to))
		return false;
	CCaptureStringLink* link = new CCaptureStringLink(nullptr, nullptr);
	m_Model->AddDisconnectAndPause(link, 1);
	QueueLinkEnds<IConstCaptureString, ICaptureString>(*this, m_Objects, link, from.GetString(), to.GetString());
	link->m_TriggerOnModify = IsTriggerOnModify(attributes);
	return ReadEnabledOption(*link, attributes, nullptr);
}

bool CSkinModelFactory::BeginParamAnimatedLink(const IAttributes& attributes)
{
	Core::CCharString from;
	Core::CCharString to;
	if (!ReadLinkEnds(attributes, from, to))
		return false;
	// Animated links need the model's timer; without one, nothing is created.
	System::ITimerProvider* timers = m_Model->GetTimerProvider();
	if (timers == nullptr)
	{
		AddElementMessage(0, ": cannot animate, the model has no timer.");
		return false;
	}
	CCaptureParamTimeLink* link = new CCaptureParamTimeLink(*timers, nullptr, nullptr);
	m_Model->AddDisconnectAndPause(link, 1);
	QueueLinkEnds<IConstCaptureParam, ICaptureParam>(*this, m_Objects, link, from.GetString(), to.GetString());
	link->m_TriggerOnModify = IsTriggerOnModify(attributes);
	const bool refresh = ReadRefreshTimeOption(*link, attributes, nullptr);
	// The sentinel -1 leaves the link's own duration in place, so a missing attribute and an
	// explicit -1 have the same effect.
	const int duration = Containers::GetIntAttribute(attributes, "duration_ms", -1);
	if (duration != -1)
		link->SetDuration(duration);
	const bool enabled = ReadEnabledOption(*link, attributes, nullptr);
	// Both options have already been applied; the result only reports whether either of them
	// failed.
	return refresh && enabled;
}

// Multiple links -------------------------------------------------------------------------------------

namespace
{
// The interfaces a multiple link of each value type connects.
template <class Link> struct TMultipleLinkEnds;
// Maps each multiple-link class to the source and destination interfaces its ends connect by id.
template <> struct TMultipleLinkEnds<CMultipleCaptureParamLink>
{
	typedef IConstCaptureParam Source;
	typedef ICaptureParam Destination;
};
template <> struct TMultipleLinkEnds<CMultipleCaptureCurveLink>
{
	typedef IConstCaptureCurve Source;
	typedef ICaptureCurve Destination;
};
template <> struct TMultipleLinkEnds<CMultipleCaptureStringLink>
{
	typedef IConstCaptureString Source;
	typedef ICaptureString Destination;
};
} // namespace

// Shared by the three multiple links; each caller creates the link and registers it with the model
// before calling this.
template <class Link> bool CSkinModelFactory::SetUpMultipleLink(const IAttributes& attributes, Link& link)
{
	typedef typename TMultipleLinkEnds<Link>::Source Source;
	typedef typename TMultipleLinkEnds<Link>::Destination Destination;
	// The trigger mode is set before the ends are read, so it applies even when this returns
	// false.
	link.m_TriggerOnModify = IsTriggerOnModify(attributes);
	Core::CCharString from;
	Core::CCharString to;
	if (!ReadLinkEnds(attributes, from, to))
		return false;
	// Pieces are taken as written: an empty one fails at link time as an unknown id.
	// A link that loses one of its objects lets go of all of them: it cannot drop a single end.
	Link* target = &link;
	// The "from" text is split on ';': "a;b" queues one AddSource command for "a" and one for "b".
	Core::CCharStringTokenizer sources(from, ';');
	for (sources.First(); !sources.IsEnd(); sources.Next())
		QueueReleasing(*this,
		               new TConnectCommand<Link, Source>(m_Objects, target, &Link::AddSource,
		                                                 sources.GetToken().GetString()),
		               sources.GetToken().GetString(), [target] { target->Disconnect(); });
	Core::CCharStringTokenizer destinations(to, ';');
	for (destinations.First(); !destinations.IsEnd(); destinations.Next())
		QueueReleasing(*this,
		               new TConnectCommand<Link, Destination, Destination*>(
		                   m_Objects, target, &Link::AddDestination, destinations.GetToken().GetString()),
		               destinations.GetToken().GetString(), [target] { target->Disconnect(); });
	// Reaching here means the ends were read, so the result is that of the enabled option alone.
	return ReadEnabledOption(link, attributes, nullptr);
}

// The template is defined in this file, so it is explicitly instantiated here for each of the
// three link types.
template bool CSkinModelFactory::SetUpMultipleLink(const IAttributes&, CMultipleCaptureParamLink&);
template bool CSkinModelFactory::SetUpMultipleLink(const IAttributes&, CMultipleCaptureCurveLink&);
template bool CSkinModelFactory::SetUpMultipleLink(const IAttributes&, CMultipleCaptureStringLink&);

bool CSkinModelFactory::BeginParamMultiLink(const IAttributes& attributes)
{
	// Unlike the single links, the link is created and registered before its ends are read, so it
	// stays in the model even if the ends are missing.
	CMultipleCaptureParamLink* link = new CMultipleCaptureParamLink();
	m_Model->AddDisconnectAndPause(link, 1);
	const bool wired = SetUpMultipleLink(attributes, *link);
	// The link itself starts with the maximum; the element's default is the mean.
	link->SetMuxFunction(ReadParamMuxFunction(attributes));
	link->SetNormalized(Containers::IsAttributeEqual(attributes, "normalized", "true"));
	const bool reverse = ReadReverseOption(*link, attributes, nullptr);
	// A trigger bound is enabled only when its attribute is present; its value falls back to 0.0.
	if (attributes.GetValue("trigger_min") != nullptr)
	{
		link->EnableTriggerMin(true);
		link->SetTriggerMin(Containers::GetFloatAttribute(attributes, "trigger_min", 0.0f));
	}
	if (attributes.GetValue("trigger_max") != nullptr)
	{
		link->EnableTriggerMax(true);
		link->SetTriggerMax(Containers::GetFloatAttribute(attributes, "trigger_max", 0.0f));
	}
	// The multiplexer, normalization and trigger settings are applied whatever wired and reverse
	// report.
	return reverse && wired;
}

bool CSkinModelFactory::BeginCurveMultiLink(const IAttributes& attributes)
{
	CMultipleCaptureCurveLink* link = new CMultipleCaptureCurveLink();
	m_Model->AddDisconnectAndPause(link, 1);
	const bool wired = SetUpMultipleLink(attributes, *link);
	// The link takes a clone; the operation built here goes with this scope.
	std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(ReadCurveMuxFunction(attributes));
	// Without a parsed operation, the link keeps the operation it started with.
	if (operation != nullptr)
		link->SetOperation(operation.get());
	return wired;
}

bool CSkinModelFactory::BeginStringMultiLink(const IAttributes& attributes)
{
	CMultipleCaptureStringLink* link = new CMultipleCaptureStringLink();
	m_Model->AddDisconnectAndPause(link, 1);
	const bool wired = SetUpMultipleLink(attributes, *link);
	const char* separator = attributes.GetValue("separator");
	// A missing separator becomes the empty text.
	link->SetSeparator(separator != nullptr ? separator : "");
	return wired;
}

// Connection -----------------------------------------------------------------------------------------

bool CSkinModelFactory::BeginParamConnection(const IAttributes& attributes)
{
	Core::CCharString id1;
	Core::CCharString id2;
	// If the two ids cannot be read, no connection is created.
	if (!ReadConnectionEnds(attributes, id1, id2))
		return false;
	CCaptureParamConnection* connection = new CCaptureParamConnection(nullptr, nullptr);
	m_Model->AddDisconnectAndPause(connection, 1);
	QueueReleasing(*this,
	               new TConnectCommand<CCaptureParamConnection, ICaptureParam, ICaptureParam*>(
	                   m_Objects, connection, &CCaptureParamConnection::SetFirstParam, id1.GetString()),
	               id1.GetString(), [connection] { connection->SetFirstParam(nullptr); });
	QueueReleasing(*this,
	               new TConnectCommand<CCaptureParamConnection, ICaptureParam, ICaptureParam*>(
	                   m_Objects, connection, &CCaptureParamConnection::SetSecondParam, id2.GetString()),
	               id2.GetString(), [connection] { connection->SetSecondParam(nullptr); });
	connection->SetResponseCurve(ReadResponseCurveAttribute(attributes, "response_curve"));
	connection->SetDiffMode(Containers::IsAttributeEqual(attributes, "mode", "diff"));
	// Constrained unless "constraint" is exactly "false", so a missing attribute means
	// constrained.
	connection->SetConstrained(!Containers::IsAttributeEqual(attributes, "constraint", "false"));
	// Reverse and enabled are both always applied, and either failure makes the result false.
	bool ok = ReadReverseOption(*connection, attributes, nullptr);
	ok = ReadEnabledOption(*connection, attributes, nullptr) && ok;
	connection->SetNormalized(Containers::IsAttributeEqual(attributes, "normalized", "true"));
	return FinishWithModeOption(*m_Model, *m_ReferencedIds, attributes, *connection, ok);
}

// Animator and histories -----------------------------------------------------------------------------

bool CSkinModelFactory::BeginParamAnimator(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	const char* param = attributes.GetValue("param_id");
	// Both the animator's id and the "param_id" it drives are required.
	if (IsEmptyText(id) || IsEmptyText(param))
	{
		AddMessage(0, "Cannot create parameter animator, id field is empty.");
		return false;
	}
	const int flags = m_ReferencedIds->GetParamFlags(id);
	if (flags == 0)
		return true;
	System::ITimerProvider* timers = m_Model->GetTimerProvider();
	if (timers == nullptr)
	{
		AddElementMessage(0, ": cannot animate, the model has no timer.");
		return false;
	}
	CCaptureParamAnimation* animator = new CCaptureParamAnimation(*timers, nullptr);
	// The animator is published as a parameter under its own id before it is connected to the
	// parameter it animates.
	if (!m_Model->AddParamWrapper(id, animator, flags, 1))
		return false;
	ReadPersistentExposedFlags(id, attributes);
	m_Model->AddDisconnectAndPause(animator, 0);
	// The driven parameter is connected by reference when links are resolved, and the animator is
	// disconnected when that parameter leaves the model.
	QueueReleasing(*this,
	               new TConnectByRefCommand<CCaptureParamAnimation, ICaptureParam, ICaptureParam&>(
	                   m_Objects, animator, &CCaptureParamAnimation::Connect, param),
	               param, [animator] { animator->Disconnect(); });
	const bool refresh = ReadRefreshTimeOption(*animator, attributes, nullptr);
	const bool enabled = ReadEnabledOption(*animator, attributes, nullptr);
	// As with animated links, -1 keeps the animator's own duration.
	const int duration = Containers::GetIntAttribute(attributes, "duration_ms", -1);
	if (duration != -1)
		animator->SetDuration(duration);
	return refresh && enabled;
}

// Builds a curve that records a parameter over a time window and publishes a "<id>.paused" option
// for it.
bool CSkinModelFactory::BeginCurveFromParamOverTime(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	if (IsEmptyText(id))
	{
		AddMessage(0, "Cannot create curve, id field is empty.");
		return false;
	}
	const int flags = m_ReferencedIds->GetCurveFlags(id);
	if (flags == 0)
		return true;
	System::ITimerProvider* timers = m_Model->GetTimerProvider();
	if (timers == nullptr)
	{
		AddElementMessage(0, ": cannot animate, the model has no timer.");
		return false;
	}
	// The history starts on the model's placeholder parameter; a real source, if any, replaces it
	// later.
	CCurveFromParamOverTime* curve = new CCurveFromParamOverTime(m_Model->GetMissingParam(), *timers);
	// The window is 5000 ms unless "duration_ms" is given.
	curve->SetDuration(Containers::GetIntAttribute(attributes, "duration_ms", 5000));
	const bool refresh = ReadRefreshTimeOption(*curve, attributes, nullptr);
	curve->GetInfo().SetComment(attributes.GetValue("comment"));
	curve->GetInfo().SetName(attributes.GetValue("name"));
	// Paused only when "paused" is exactly "true".
	curve->SetPaused(Containers::IsAttributeEqual(attributes, "paused", "true"));
	if (!m_Model->AddConstCurveWrapper(id, curve, flags, 1))
		return false;
	ReadPersistentExposedFlags(id, attributes);
	// Without a source the history stays on the placeholder parameter.
	if (const char* param = attributes.GetValue("param_id"))
		QueueReleasing(*this,
		               new TConnectCommand<CCurveFromParamOverTime, IConstCaptureParam>(
		                   m_Objects, curve, &CCurveFromParamOverTime::SetSource, param),
		               param, [curve] { curve->Disconnect(); });
	// A failed refresh-time option returns false only after the curve is registered and its source
	// queued; the paused option is then not published.
	if (!refresh)
		return false;
	return PublishPausedOption(*m_Model, *m_ReferencedIds, id, *curve);
}

bool CSkinModelFactory::BeginSurfaceFromCurveOverTime(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	// An empty or missing id fails without adding a message.
	if (IsEmptyText(id))
		return false;
	const int flags = m_ReferencedIds->GetSurfaceFlags(id);
	if (flags == 0)
		return true;
	System::ITimerProvider* timers = m_Model->GetTimerProvider();
	if (timers == nullptr)
	{
		AddElementMessage(0, ": cannot animate, the model has no timer.");
		return false;
	}
	// The surface starts on the model's placeholder curve until a "curve_id" source is connected.
	CCaptureSurfaceFromCurveOverTime* surface =
	    new CCaptureSurfaceFromCurveOverTime(m_Model->GetMissingCurve(), *timers);
	// The same 5000 ms default window as the curve history.
	surface->SetDuration(Containers::GetIntAttribute(attributes, "duration_ms", 5000));
	const bool refresh = ReadRefreshTimeOption(*surface, attributes, nullptr);
	surface->GetInfo().SetComment(attributes.GetValue("comment"));
	surface->GetInfo().SetName(attributes.GetValue("name"));
	surface->SetPaused(Containers::IsAttributeEqual(attributes, "paused", "true"));
	if (!m_Model->AddConstSurfaceWrapper(id, surface, flags, 1))
		return false;
	ReadPersistentExposedFlags(id, attributes);
	if (const char* curve = attributes.GetValue("curve_id"))
		QueueReleasing(*this,
		               new TConnectCommand<CCaptureSurfaceFromCurveOverTime, IConstCaptureCurve>(
		                   m_Objects, surface, &CCaptureSurfaceFromCurveOverTime::SetSource, curve),
		               curve, [surface] { surface->Disconnect(); });
	if (!refresh)
		return false;
	// Publishes "<id>.paused" for the surface, with the labels "running;paused".
	return PublishPausedOption(*m_Model, *m_ReferencedIds, id, *surface);
}

} // namespace SkinEngine
} // namespace Pellix
