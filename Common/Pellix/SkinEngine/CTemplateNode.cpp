/*
 * Stores an element tree as a template, writes and reads it through a data stream, and replays it
 * as begin and end element calls to a parser handler. Each node instance begins its element with
 * '$' substitutions from the resolver, replays its children one by one, then ends the element. A
 * content node's instance pauses its parent; the paused instances are kept, and the next Replay or
 * Resume goes on from the same child.
 */
#include "Pellix/SkinEngine/CTemplateNode.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Serialization/CNamedAttributesSerializer.h"
#include "Pellix/Serialization/FormatIntToText.h"

namespace Pellix
{
namespace SkinEngine
{

namespace
{
// Lets a nested stored node be read with the depth of its place in the tree.
class CNodeReader : public virtual Serialization::IDeSerialize
{
public:
	// The depth is passed on so that kMaxDepth counts from the root of the whole stored tree, not
	// from each level.
	CNodeReader(CTemplateNode& node, int depth) : m_Node(&node), m_Depth(depth) {}
	bool DeSerialize(const Serialization::IReadDataStream& stream) override
	{
		return m_Node->ReadNode(stream, m_Depth);
	}

private:
	CTemplateNode* m_Node;
	int m_Depth;
};
} // namespace

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes)
    : m_Name(name)
{
	if (attributes)
		Containers::CopyNamedAttributes(m_Attributes, *attributes);
}

CTemplateNode::~CTemplateNode() {}

void CTemplateNode::AddChild(CTemplateNode* child)
{
	// The node takes ownership of child, which is deleted with this node.
	m_Children.emplace_back(child);
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const
{
	bool ok = stream.WriteString("name", m_Name.GetString());
	ok = stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(m_Attributes)) && ok;
	// Children are written under the names FormatItemName builds from "child" and their index,
	// which are the names ReadNode looks for.
	ok = stream.WriteInt("childrenCount", static_cast<int>(m_Children.size())) && ok;
	Core::CCharString itemName;
	for (size_t i = 0; i < m_Children.size(); ++i)
	{
		Serialization::FormatItemName("child", static_cast<int>(i), itemName);
		stream.WriteObject(itemName.GetString(), *m_Children[i]);
	}
	return ok;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream)
{
	return ReadNode(stream, 0);
}

bool CTemplateNode::ReadNode(const Serialization::IReadDataStream& stream, int depth)
{
	char* name = nullptr;
	if (!stream.ReadString("name", name))
		return false;
	m_Name.Assign(name);
	// The buffer ReadString fills is freed with delete[] once the name has been copied.
	delete[] name;
	Serialization::CNamedAttributesDeSerializer attributesReader(m_Attributes);
	if (!stream.ReadObject("attributes", attributesReader))
		return false;
	int count = 0;
	if (!stream.ReadInt("childrenCount", count))
		return false;
	// A zero or negative count marks a leaf, so the depth cap only refuses nodes that have
	// children, such as a node at depth kMaxDepth - 1.
	if (count < 1)
		return true;
	// Children are one level deeper; a stored tree deeper than a recorder would make is refused.
	if (depth + 1 >= kMaxDepth)
		return false;
	// Reading stops at the first child that is missing, so a damaged count cannot keep the reader
	// busy with billions of absent children.
	Core::CCharString itemName;
	for (int i = 0; i < count; ++i)
	{
		Serialization::FormatItemName("child", i, itemName);
		// The child stays in a unique_ptr until it is read, so a failed read deletes it; children
		// read before the failure stay in m_Children.
		std::unique_ptr<CTemplateNode> child(new CTemplateNode(nullptr, nullptr));
		CNodeReader reader(*child, depth + 1);
		if (!stream.ReadObject(itemName.GetString(), reader))
			return false;
		m_Children.push_back(std::move(child));
	}
	return true;
}

CParsedTemplateNodeInstance* CTemplateNode::CreateInstance(const Containers::IConstNamedAttributes& resolver,
                                                           IParserElementHandler* handler)
{
	std::unique_ptr<CParsedTemplateNodeInstance> instance(new CParsedTemplateNodeInstance(handler, this));
	// True means the whole subtree was replayed and nothing needs keeping, so the caller gets
	// null; otherwise the instance is paused and must be replayed again later.
	if (instance->Replay(resolver))
		return nullptr;
	return instance.release();
}

CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const Containers::IConstNamedAttributes&,
                                                                  IParserElementHandler* handler)
{
	// Always returns an instance, so the parent's ReplayChildren stops with it pending; because
	// its Replay returns true, the parent moves past it on the next call.
	return new CParsedTemplateContentNodeInstance(handler, this);
}

CTemplateRootNode::CTemplateRootNode(const char* name, const Containers::IConstNamedAttributes* attributes)
    : CTemplateNode(name, attributes), m_Depth(0)
{
}

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const Containers::IConstNamedAttributes& attributes,
                                                        IParserElementHandler* handler)
{
	std::unique_ptr<CParsedTemplateRootNodeInstance> instance(
	    new CParsedTemplateRootNodeInstance(handler, this, attributes));
	if (instance->Resume())
		return nullptr;
	return instance.release();
}

CParsedTemplateNodeInstance::CParsedTemplateNodeInstance(IParserElementHandler* handler,
                                                         const CTemplateNode* node)
    : m_Handler(handler), m_Node(node), m_NextChild(0)
{
}

CParsedTemplateNodeInstance::~CParsedTemplateNodeInstance() {}

bool CParsedTemplateNodeInstance::ReplayChildren(const Containers::IConstNamedAttributes& resolver)
{
	// A child paused on an earlier call is resumed first. Example: with children A, content, B,
	// the first call replays A fully and stops at content; the next call finishes content and then
	// replays B.
	if (m_Pending && m_Pending->Replay(resolver))
		m_Pending.reset();
	while (!m_Pending && m_NextChild < m_Node->GetChildrenCount())
		m_Pending.reset(m_Node->GetChild(m_NextChild++)->CreateInstance(resolver, m_Handler));
	return !m_Pending;
}

bool CParsedTemplateNodeInstance::Replay(const Containers::IConstNamedAttributes& resolver)
{
	// Without a paused child this is the first call: the element begins.
	if (!m_Pending)
	{
		// A copy is made so that substitution never changes the stored template.
		Containers::CNamedAttributes attributes(m_Node->GetAttributes());
		bool tooLong = false;
		Containers::SubstituteInAttributeValues(resolver, attributes, '$', CTemplateNode::kMaxValueLength,
		                                        tooLong);
		m_Handler->BeginElement(m_Node->GetName().GetString(), attributes);
	}
	if (!ReplayChildren(resolver))
		return false;
	// EndElement runs only once every child has finished, so a paused element stays open across
	// calls.
	m_Handler->EndElement(m_Node->GetName().GetString());
	return true;
}

bool CParsedTemplateContentNodeInstance::Replay(const Containers::IConstNamedAttributes&)
{
	return true;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(
    IParserElementHandler* handler, CTemplateRootNode* root,
    const Containers::IConstNamedAttributes& attributes)
    : CParsedTemplateNodeInstance(handler, root), m_Root(root), m_Attributes(root->GetAttributes())
{
	// The root's attributes come first and the caller's are copied onto them; this merged set
	// resolves each '$' in the descendants.
	Containers::CopyNamedAttributes(m_Attributes, attributes);
}

bool CParsedTemplateRootNodeInstance::Resume()
{
	// m_Depth counts the Resume calls on this root that are still running, nested ones included;
	// the root element itself is never begun or ended, only its children.
	++m_Root->m_Depth;
	const bool finished = ReplayChildren(m_Attributes);
	--m_Root->m_Depth;
	return finished;
}

} // namespace SkinEngine
} // namespace Pellix
