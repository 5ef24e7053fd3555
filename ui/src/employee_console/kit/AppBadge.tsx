// The two-letter badge of an application, on its own stable colours.
import { appBadgeColors, appBadgeInitials } from './console-format';

export function AppBadge({ name }: { name: string }) {
  const colors = appBadgeColors(name);
  return (
    <span
      className="ec-app-badge"
      style={{ color: colors.text, background: colors.background }}
      aria-hidden="true"
    >
      {appBadgeInitials(name)}
    </span>
  );
}
