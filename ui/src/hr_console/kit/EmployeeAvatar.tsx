// An employee's square: initials on the employee's colour, covered by the profile picture when
// there is one that loads.
import { useState } from 'react';
import { chartColorFor, initialsColorOn, personInitials, profileImageUrl } from '../../shared/hr-text';

export interface AvatarPerson {
  id: number;
  name?: string | null;
  profile_image_url?: string | null;
  avatar?: string | null;
}

export interface EmployeeAvatarProps {
  employee: AvatarPerson;
  size: number;
  textSize?: 'small' | 'medium' | 'large';
}

const fontSizes = { small: 0.32, medium: 0.38, large: 0.44 };

export function EmployeeAvatar({ employee, size, textSize = 'small' }: EmployeeAvatarProps) {
  const source = profileImageUrl(employee.profile_image_url || employee.avatar);
  const [failed, setFailed] = useState<string | null>(null);
  const showImage = source !== null && failed !== source;
  return (
    <span
      className="hr-avatar"
      style={{ width: size, height: size, background: chartColorFor(employee.id), color: initialsColorOn(chartColorFor(employee.id)), fontSize: Math.round(size * fontSizes[textSize]) }}
      aria-hidden={showImage ? undefined : true}
    >
      {personInitials(employee.name)}
      {showImage && <img src={source} alt={employee.name ?? ''} onError={() => setFailed(source)} />}
    </span>
  );
}
