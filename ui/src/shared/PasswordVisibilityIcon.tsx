// The eye of password fields: open while the password is shown, crossed out while hidden.

export interface PasswordVisibilityIconProps {
  visible: boolean;
}

export function PasswordVisibilityIcon({ visible }: PasswordVisibilityIconProps) {
  return (
    <svg
      width={20}
      height={20}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.8}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      data-visible={visible ? 'true' : 'false'}
    >
      {visible ? (
        <>
          <path d="M1.5 12C3.6 7.6 7.5 5 12 5s8.4 2.6 10.5 7c-2.1 4.4-6 7-10.5 7S3.6 16.4 1.5 12Z" />
          <circle cx={12} cy={12} r={2.75} />
        </>
      ) : (
        <>
          <path d="M9.9 5.2A10.6 10.6 0 0 1 12 5c4.5 0 8.4 2.6 10.5 7a12.9 12.9 0 0 1-2.6 3.6" />
          <path d="M6.6 6.6C4.4 7.9 2.7 9.7 1.5 12c2.1 4.4 6 7 10.5 7 1.9 0 3.7-.5 5.3-1.4" />
          <path d="M9.9 9.9a2.75 2.75 0 0 0 3.9 3.9" />
          <path d="M3 3l18 18" />
        </>
      )}
    </svg>
  );
}
